// Every dialog of the demo's administration menus saved as a user would (see write-walk.mjs).
import { test } from 'node:test'
import { useHarness } from '../lib/suite.mjs'
import { assertEverythingKept, menuGroup, openDemoWalk, saveForm, walkPages } from '../lib/write-walk.mjs'

const h = useHarness({ closePages: true })

// The pages that are not generated lists: the holiday calendar.
const OWN_STEPS = {
  '/system/holiday': [
    saveForm('新增', {
      open: '.holiday-calendar__add',
      form: '.holiday-entry-dialog',
      // a day the demo's calendar has no entry for (the dialog starts on the year's first day, a holiday)
      fill: { '.holiday-entry__date input': '2026-12-31', '.holiday-entry__name input': '年末调休' },
      save: '.holiday-entry__save',
    }),
    saveForm('修改（不改动保存）', {
      open: '.holiday-row__modify',
      form: '.holiday-entry-dialog',
      save: '.holiday-entry__save',
    }),
  ],
}

for (const [group, prefixes] of [
  ['system', ['/system/']],
  [
    'content, scheduler, configuration and monitor',
    ['/support/', '/scheduler/', '/entityconfig/', '/notification/', '/monitor/'],
  ],
]) {
  test(`the ${group} pages take every write their dialogs and row actions send`, async () => {
    const walk = await walkPages(await openDemoWalk(h), menuGroup(...prefixes), OWN_STEPS)
    assertEverythingKept(walk)
  })
}
