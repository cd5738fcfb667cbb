// The dashboard's export in the real program: the native save dialog opens on the downloads
// folder with the file name, and the file written holds the service's daily statistics.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { waitUntil, withProgramAtHome, xdotool, openDashboardExport } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
const utcDay = (date) => date.toISOString().slice(0, 10)

test('导出数据 on the dashboard is saved through the save dialog into the chosen file', async () => {
  const utcDayBefore = utcDay(new Date())
  const user = service.signIn('demo')
  await withProgramAtHome(service, {}, async ({ session, home }) => {
    const dialogId = await openDashboardExport(session, user)
    // the export ends on the UTC date of the moment it was asked for: one of two days when UTC
    // midnight passed meanwhile
    const { endDate } = service.requests('/pro/ops/export/dailyStats')[0].query
    assert.ok([utcDayBefore, utcDay(new Date())].includes(endDate), endDate)
    await session.screenshot('analytics-export-dialog')
    // no window manager runs under Xvfb: focus the dialog directly, then accept its proposal
    await xdotool('windowfocus', '--sync', dialogId)
    await xdotool('key', 'Return')

    const saved = path.join(home, 'Downloads', `运营统计数据_${endDate}.csv`)
    await waitUntil(() => fs.existsSync(saved) && fs.statSync(saved).size > 0, {
      message: `waiting for the file ${saved}`,
      timeout: 15000,
    })
    const lines = fs
      .readFileSync(saved, 'utf8')
      .replace(/^\uFEFF/, '')
      .trim()
      .split('\r\n')
    assert.equal(lines[0], '日期,DAU,新增用户,累计用户,平均会话时长(秒)')
    assert.equal(lines.length, 8) // the header and the seven days of the default count
    assert.ok(lines[7].startsWith(`${endDate},`), lines[7])
  })
})
