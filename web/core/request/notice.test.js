import { afterEach, describe, expect, it } from 'vitest'
import { nextTick, ref } from 'vue'
import { ElNotification } from 'element-plus'
import { showNotice } from './toast.js'

afterEach(() => ElNotification.closeAll())

// The newest card's text (a closed one may still be fading out).
const content = () => [...document.querySelectorAll('.el-notification__content')].at(-1)?.textContent.trim()
const newest = (selector) => [...document.querySelectorAll('.el-notification__content')].at(-1)?.querySelector(selector)

describe('showNotice', () => {
  it('keeps a text as text', async () => {
    showNotice({ title: '收到新消息', message: '<img src=x onerror="window.__hit=1">' })
    await nextTick()
    expect(content()).toBe('<img src=x onerror="window.__hit=1">')
    expect(newest('img')).toBeNull()
  })

  it('keeps a card whose text is a function up to date, as text', async () => {
    const count = ref(1)
    showNotice({ title: '收到新消息', message: () => `另有 ${count.value} 条<b>新消息</b>` })
    await nextTick()
    expect(content()).toBe('另有 1 条<b>新消息</b>')
    count.value = 997
    await nextTick()
    expect(content()).toBe('另有 997 条<b>新消息</b>')
    expect(newest('b')).toBeNull()
  })
})
