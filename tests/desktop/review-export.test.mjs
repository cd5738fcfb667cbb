// The reviews' Markdown export in the real program: the native save dialog offers the downloads
// folder, and the file written holds the same bytes the browser download holds.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { launch, waitUntil, programPath, signInAndReload, mainPageReady, acceptSaveDialog } from '../lib/desktop.mjs'
import { startService } from '../service/server.mjs'

process.env.TZ = 'Asia/Shanghai'

let service
before(async () => {
  service = await startService()
})
after(async () => {
  await service?.close()
})

const EXPECTED = [
  '# 复盘导出', '', '> 共 1 条复盘', '',
  '## 202524周复盘', '', '- 周期类型：周', '- 时间范围：2025-06-09 00:00:00 ~ 2025-06-15 23:59:59', '- 任务：3/4', '- 完成率：75%',
  '- 实际时长：12.5 小时', '- 汇总计算于：2025-06-15 21:03:11', '', '### 保持（Keep）', '晨跑', '', '### 问题（Problem）', '（未填写）', '',
  '### 尝试（Try）', '（未填写）', '', '### 行动项', '1. [增加·未验证] 周会前先发议程', '', '',
].join('\n')

test('导出 Markdown on the review list is saved through the save dialog with the document\'s bytes', async () => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-review-home-'))
  const downloads = path.join(home, 'Downloads')
  fs.mkdirSync(downloads)
  service.store.seed('/review/review/', [{
    id: 'r1', title: '202524周复盘', periodType: 'WEEKLY', startTime: '2025-06-09 00:00:00', endTime: '2025-06-15 23:59:59',
    totalTaskCount: 4, completedTaskCount: 3, completionRate: 75, actualDuration: 12.5, summaryCalculatedAt: '2025-06-15 21:03:11',
    reflectionTemplate: 'KPT', wellDone: '晨跑', needImprove: '', lessonsLearned: '', reflection: '',
    actionItemList: [{ id: 'a1', content: '周会前先发议程', actionType: 'INCREASE', closeStatus: 'UNVERIFIED', sortOrder: 1 }],
    createTime: '2025-06-15 21:05:00',
  }])
  const user = service.signIn('demo')
  const app = await launch({ binary: programPath, env: { ORVELA_SERVICE_URL: service.url, HOME: home, XDG_CONFIG_HOME: path.join(home, '.config') } })
  try {
    const { session } = app
    await mainPageReady(session)
    await signInAndReload(session, user, { hash: '#/review/review' })
    await waitUntil(
      () => session.execute('return !window.__beforeReload && [...document.querySelectorAll("[data-page=review] .el-table__row")].some((r) => r.textContent.includes("202524周复盘"))'),
      { message: 'waiting for the review in the list', timeout: 60000 },
    )
    await session.execute('document.querySelector("[data-page=review] [data-action=export]").click()')

    await acceptSaveDialog(session, 'review-export-dialog')

    const saved = await waitUntil(() => {
      const name = fs.readdirSync(downloads).find((f) => /^复盘-.+\.md$/.test(f))
      const file = name && path.join(downloads, name)
      return file && fs.statSync(file).size > 0 ? file : null
    }, { message: 'waiting for the exported file', timeout: 15000 })
    assert.equal(fs.readFileSync(saved, 'utf8'), EXPECTED)
  } finally {
    await app.stop()
    fs.rmSync(home, { recursive: true, force: true })
  }
})
