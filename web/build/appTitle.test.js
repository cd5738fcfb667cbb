import { describe, expect, it } from 'vitest'
import fs from 'node:fs'
import path from 'node:path'
import { withAppTitle } from './appTitle.mjs'
import { APP_TITLE } from '@/core/constants/appTitle.js'

describe('the application title in index.html', () => {
  it('fills every placeholder of the page with the one title', () => {
    const html = withAppTitle(fs.readFileSync(path.join(process.cwd(), 'index.html'), 'utf8'), APP_TITLE)
    expect(html).not.toContain('%APP_TITLE%')
    expect(html).toContain(`<title>${APP_TITLE}</title>`)
    expect(html).toContain(`<div class="app-loading__title">${APP_TITLE}</div>`)
  })

  it('writes a title as text, never as markup', () => {
    expect(withAppTitle('<title>%APP_TITLE%</title>', 'A & <b>"B"</b>')).toBe(
      '<title>A &amp; &lt;b&gt;&quot;B&quot;&lt;/b&gt;</title>',
    )
  })
})
