// Every dialog of the demo's administration menus saved as a user would (see write-walk.mjs).
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { menuGroup, openDemoWalk, walkPages } from '../lib/write-walk.mjs'

const h = useHarness({ closePages: true })

for (const [group, prefixes] of [
  ['system', ['/system/']],
  [
    'content, scheduler, configuration and monitor',
    ['/support/', '/scheduler/', '/entityconfig/', '/notification/', '/monitor/'],
  ],
]) {
  test(`the ${group} pages take every write their dialogs and row actions send`, async () => {
    const walk = await walkPages(await openDemoWalk(h), menuGroup(...prefixes))
    assert.deepEqual(walk.problems, [], walk.done.join('\n'))
    assert.deepEqual(walk.errors, [])
  })
}
