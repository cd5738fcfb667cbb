// Password strength from zxcvbn, set up once with the common and English dictionaries.
import { ZxcvbnFactory } from '@zxcvbn-ts/core'
import * as common from '@zxcvbn-ts/language-common'
import * as english from '@zxcvbn-ts/language-en'

let checker = null

function getChecker() {
  if (!checker) {
    checker = new ZxcvbnFactory({
      dictionary: { ...common.dictionary, ...english.dictionary },
      graphs: common.adjacencyGraphs,
      translations: english.translations,
    })
  }
  return checker
}

/** The zxcvbn score 0..4 of a password, or null for an empty one. */
export function passwordScore(password) {
  if (typeof password !== 'string' || password === '') return null
  return getChecker().check(password).score
}
