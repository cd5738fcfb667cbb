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

test('导出数据 on the dashboard is saved through the save dialog into the chosen file', async () => {
  const endDate = new Date().toISOString().slice(0, 10)
  const user = service.signIn('demo')
  await withProgramAtHome(service, {}, async ({ session, home }) => {
    const dialogId = await openDashboardExport(session, user)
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
    assert.equal(service.requests('/pro/ops/export/dailyStats')[0].query.endDate, endDate)
  })
})
