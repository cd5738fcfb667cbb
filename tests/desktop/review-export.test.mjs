// The reviews' Markdown export in the real program: the native save dialog offers the downloads
// folder, and the file written holds the same bytes the browser download holds.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { waitUntil, signInAndReload, withProgramAtHome, acceptSaveDialog } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'
import { exportedMarkdown, exportedReview } from '../e2e/review-fixtures.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()

const KEEP = '晨跑'

test("导出 Markdown on the review list is saved through the save dialog with the document's bytes", async () => {
  service.store.seed('/review/review/', [exportedReview(KEEP)])
  const user = service.signIn('demo')
  await withProgramAtHome(service, {}, async ({ session, home }) => {
    const downloads = path.join(home, 'Downloads')
    await signInAndReload(session, user, { hash: '#/review/review' })
    await waitUntil(
      () =>
        session.execute(
          'return !window.__beforeReload && [...document.querySelectorAll("[data-page=review] .el-table__row")].some((r) => r.textContent.includes("202524周复盘"))',
        ),
      { message: 'waiting for the review in the list', timeout: 60000 },
    )
    await session.execute('document.querySelector("[data-page=review] [data-action=export]").click()')

    await acceptSaveDialog(session, 'review-export-dialog')

    const saved = await waitUntil(
      () => {
        const name = fs.readdirSync(downloads).find((f) => /^复盘-.+\.md$/.test(f))
        const file = name && path.join(downloads, name)
        return file && fs.statSync(file).size > 0 ? file : null
      },
      { message: 'waiting for the exported file', timeout: 15000 },
    )
    assert.equal(fs.readFileSync(saved, 'utf8'), exportedMarkdown(KEEP))
  })
})
