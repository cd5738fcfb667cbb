// The native save dialog of the real program, for a user whose home has no Downloads folder: it
// opens over the main window (modal to it) in the home folder with the file name alone, and
// accepting its proposal writes the file there.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import fs from 'node:fs'
import path from 'node:path'
import {
  waitUntil,
  windowsTitled,
  mainTitle,
  withProgramAtHome,
  xdotool,
  openDashboardExport,
} from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'

process.env.TZ = 'Asia/Shanghai'

const run = promisify(execFile)
const service = useService()
const utcDay = (date) => date.toISOString().slice(0, 10)

// The window a window is transient for (modal to), as a number; null when none.
async function transientFor(id) {
  const { stdout } = await run('xprop', ['-id', String(id), 'WM_TRANSIENT_FOR'])
  const match = stdout.match(/window id # (0x[0-9a-f]+)/i)
  return match ? Number(match[1]) : null
}

test('with no Downloads folder the save dialog opens in home with the name alone, over the main window, and saves', async () => {
  const utcDayBefore = utcDay(new Date())
  const user = service.signIn('demo')
  await withProgramAtHome(service, { downloads: false }, async ({ session, home }) => {
    const dialogId = await openDashboardExport(session, user)
    // the file is named after the export's end, the UTC date of the moment it was asked for: one
    // of two days when UTC midnight passed meanwhile
    const { endDate } = service.requests('/pro/ops/export/dailyStats')[0].query
    assert.ok([utcDayBefore, utcDay(new Date())].includes(endDate), endDate)
    const name = `运营统计数据_${endDate}.csv`
    const [main] = await windowsTitled(mainTitle)
    assert.equal(await transientFor(dialogId), Number(main.id), 'the dialog belongs to the main window')
    await session.screenshot('save-dialog-no-downloads')
    // No window manager runs under Xvfb: focus the dialog directly, then accept its proposal.
    await xdotool('windowfocus', '--sync', dialogId)
    await xdotool('key', 'Return')

    const saved = path.join(home, name)
    await waitUntil(() => fs.existsSync(saved) && fs.statSync(saved).size > 0, {
      message: `waiting for the file ${saved}`,
      timeout: 15000,
    })
    assert.match(fs.readFileSync(saved, 'utf8'), /^\uFEFF?日期,DAU,/)
    assert.ok(!fs.existsSync(path.join(home, 'Downloads')), 'no Downloads folder was made')
    assert.ok(!fs.existsSync(path.join(process.cwd(), name)), 'nothing is written where the program runs')
  })
})
