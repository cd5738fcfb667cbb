// Hands a log parsed from a typed or spoken sentence from the entry to its host page, which opens
// the add form with it. Taking the prefill empties the store.
import { defineStore } from 'pinia'
import { store } from '@/core/stores/pinia.js'

const empty = () => ({ intent: null, originalText: '', message: '', degraded: false })

export const useNlLogPrefillStore = defineStore('nlLogPrefill', {
  state: empty,
  actions: {
    finish(result = {}) {
      this.intent = result.intent ?? null
      this.originalText = result.originalText ?? ''
      this.message = result.message ?? ''
      this.degraded = !!result.degraded
    },
    takePrefill() {
      const taken = {
        intent: this.intent,
        originalText: this.originalText,
        message: this.message,
        degraded: this.degraded,
      }
      this.clear()
      return taken
    },
    clear() {
      Object.assign(this, empty())
    },
  },
})

export const useNlLogPrefillStoreWithOut = () => useNlLogPrefillStore(store)

const given = (value) => (value === undefined || value === null || value === '' ? undefined : value)

/**
 * The add form's prefill from a taken parse result: the recognised fields, the progress (else the
 * sentence itself) and the origin "manual"; empty fields are left out so the form applies its defaults.
 */
export function prefillFromParse({ intent, originalText } = {}) {
  const fields = intent || {}
  const prefill = {
    startTime: given(fields.startTime),
    endTime: given(fields.endTime),
    category: given(fields.category),
    taskId: given(fields.taskId),
    progress: given(fields.progress) ?? given(originalText),
    sourceType: 'manual',
  }
  return Object.fromEntries(Object.entries(prefill).filter(([, value]) => value !== undefined))
}

/** The store's result from a parse answer (the envelope's data, else the answer) and the sentence sent. */
export function readParseAnswer(answer, sentence) {
  const data = answer && typeof answer === 'object' && 'data' in answer ? answer.data : answer
  const body = data && typeof data === 'object' ? data : {}
  return {
    intent: body.intent ?? null,
    originalText: body.originalText || sentence,
    message: body.message || '',
    degraded: body.status !== 'PARSED',
  }
}
