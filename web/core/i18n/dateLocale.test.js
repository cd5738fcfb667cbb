import { afterEach, describe, expect, it } from 'vitest'
import { createApp, h, nextTick } from 'vue'
import { ElConfigProvider, ElDatePickerPanel } from 'element-plus'
import { elementLocaleOf } from './languages.js'

let app = null
afterEach(() => {
  app?.unmount()
  app = null
})

// The weekday header of a date picker's month, as the page's language sets it up.
async function weekdayHeader(lang) {
  const root = document.createElement('div')
  document.body.appendChild(root)
  app = createApp({
    render: () =>
      h(ElConfigProvider, { locale: elementLocaleOf(lang) }, () =>
        h(ElDatePickerPanel, { modelValue: new Date(2025, 5, 15) }),
      ),
  })
  app.mount(root)
  await nextTick()
  return [...root.querySelectorAll('.el-date-table th')].map((th) => th.textContent.trim())
}

describe('date pickers', () => {
  it.each([
    ['zh-CN', ['一', '二', '三', '四', '五', '六', '日']],
    ['en', ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun']],
  ])('in %s start their week on Monday', async (lang, header) => {
    expect(await weekdayHeader(lang)).toEqual(header)
  })

  it('start the month grid on the Monday on or before the 1st', async () => {
    // June 2025 begins on a Sunday: the grid opens with Monday 26 May
    await weekdayHeader('zh-CN')
    const first = document.querySelector('.el-date-table td')
    expect(first.textContent.trim()).toBe('26')
  })
})
