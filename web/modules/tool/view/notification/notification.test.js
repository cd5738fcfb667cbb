import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount, flushPromises } from '@vue/test-utils'
import { createMemoryHistory, createRouter } from 'vue-router'
import { installFakeShell } from '@/core/native/testing.js'
import NotificationPage from './notification.vue'
import { composeMessage, displayMsFor, headingFor, isTomatoNotice } from './notice.js'

const LABEL = 'notification-reminder-1765700000'

// The address as the shell builds it: title and body percent-encoded once, the kind as it is.
function address({ title, body, type }) {
  const enc = (text) =>
    encodeURIComponent(text).replace(/[!'()*]/g, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`)
  return `/notification?title=${enc(title)}&body=${enc(body)}&type=${type}`
}

async function open(query, { shell: withShell = true, showFails = false } = {}) {
  let shell = null
  if (withShell) {
    shell = installFakeShell({ label: LABEL })
    if (showFails) {
      shell.fail('show_notification_window', '找不到窗口: x')
      shell.fail('core:window|show', 'Command core:window|show not allowed by ACL')
    }
  }
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [{ path: '/notification', component: NotificationPage }],
  })
  router.push(typeof query === 'string' ? query : address(query))
  await router.isReady()
  const wrapper = mount({ template: '<router-view />' }, { global: { plugins: [router] } })
  await flushPromises()
  // Two animation frames pass before the window is shown.
  await vi.advanceTimersByTimeAsync(40)
  return { wrapper, shell }
}

beforeEach(() => {
  vi.useFakeTimers()
  for (const level of ['info', 'warn', 'error']) vi.spyOn(console, level).mockImplementation(() => {})
})

afterEach(() => {
  delete window.__orvela
  vi.useRealTimers()
  vi.restoreAllMocks()
})

describe('notice rules', () => {
  it.each([
    ['tomato-work', '工作时间结束', 10000, true],
    ['tomato-rest', '休息时间结束', 10000, true],
    ['tomato', 'Orvela提醒', 10000, true],
    ['reminder', 'Orvela提醒', 10000, false],
    ['success', '操作成功', 5000, false],
    ['', 'Orvela提醒', 10000, false],
    ['constructor', 'Orvela提醒', 10000, false],
  ])('kind %j: heading %s, %i ms, Pomodoro notice %j', (kind, heading, ms, tomato) => {
    expect(headingFor(kind)).toBe(heading)
    expect(displayMsFor(kind)).toBe(ms)
    expect(isTomatoNotice(kind)).toBe(tomato)
  })

  it.each([
    ['Orvela提醒', '您设置的 5 分钟提醒时间已到！', '', '您设置的 5 分钟提醒时间已到！'],
    ['提醒设置成功', '已设置 5 分钟后的提醒', '提醒设置成功', '已设置 5 分钟后的提醒'],
    ['同一句', '同一句', '', '同一句'],
    ['标题', '', '', '您设置的提醒时间已到！'],
    ['', '正文', '', '您设置的提醒时间已到！'],
  ])('title %j and body %j show the title %j over %j', (title, body, shownTitle, shownBody) => {
    expect(composeMessage(title, body)).toEqual({ title: shownTitle, body: shownBody })
  })
})

describe('the pop-up page', () => {
  it('a reminder shows its heading and body, shows its window and closes it after 10 seconds', async () => {
    const { wrapper, shell } = await open({
      title: 'Orvela提醒',
      body: '您设置的 5 分钟提醒时间已到！',
      type: 'reminder',
    })
    expect(wrapper.find('.orvela-notice__heading').text()).toBe('Orvela提醒')
    expect(wrapper.find('.orvela-notice__message').text()).toBe('您设置的 5 分钟提醒时间已到！')
    expect(shell.calls('show_notification_window')).toEqual([
      { command: 'show_notification_window', args: { label: LABEL } },
    ])
    await vi.advanceTimersByTimeAsync(5000)
    expect(wrapper.find('.orvela-notice__bar').attributes('style')).toMatch(/width: (4\d|50)(\.\d+)?%/)
    expect(shell.calls('close_notification_window')).toEqual([])
    await vi.advanceTimersByTimeAsync(5000)
    expect(shell.calls('close_notification_window')).toEqual([
      { command: 'close_notification_window', args: { label: LABEL } },
    ])
    await vi.advanceTimersByTimeAsync(10000)
    expect(shell.calls('close_notification_window')).toHaveLength(1)
  })

  it('a confirmation shows "操作成功" with title and body, and closes after 5 seconds', async () => {
    const { wrapper, shell } = await open({
      title: '提醒设置成功',
      body: '已设置 5 分钟后的提醒，将于 15:03 提醒您',
      type: 'success',
    })
    expect(wrapper.find('.orvela-notice__heading').text()).toBe('操作成功')
    expect(wrapper.find('.orvela-notice__title').text()).toBe('提醒设置成功')
    expect(wrapper.find('.orvela-notice__message').text()).toBe('已设置 5 分钟后的提醒，将于 15:03 提醒您')
    await vi.advanceTimersByTimeAsync(4950)
    expect(shell.calls('close_notification_window')).toEqual([])
    await vi.advanceTimersByTimeAsync(100)
    expect(shell.calls('close_notification_window')).toHaveLength(1)
  })

  it('a click on a Pomodoro notice brings the main window to the Pomodoro page once and closes', async () => {
    const body = '点击"结束"按钮完成当前阶段'
    const { wrapper, shell } = await open({ title: '专注完成', body, type: 'tomato-work' })
    expect(wrapper.find('.orvela-notice__heading').text()).toBe('工作时间结束')
    expect(wrapper.find('.orvela-notice__message').text()).toContain(body)
    await wrapper.find('.orvela-notice').trigger('click')
    await wrapper.find('.orvela-notice').trigger('click')
    await flushPromises()
    expect(shell.commands().filter((c) => c !== 'show_notification_window')).toEqual([
      'activate_main_window_and_navigate',
      'close_notification_window',
    ])
    expect(shell.calls('activate_main_window_and_navigate')[0].args).toEqual({ route: '/tool/tomatoClock' })
  })

  it.each([['tomato-rest'], ['reminder']])(
    'the close button of a %s notice closes without activation',
    async (type) => {
      const { wrapper, shell } = await open({ title: 'T', body: 'B', type })
      await wrapper.find('.orvela-notice__close').trigger('click')
      await flushPromises()
      expect(shell.commands()).toEqual(['show_notification_window', 'close_notification_window'])
    },
  )

  it('a click on a reminder notice does nothing', async () => {
    const { wrapper, shell } = await open({ title: 'T', body: 'B', type: 'reminder' })
    await wrapper.find('.orvela-notice').trigger('click')
    await flushPromises()
    expect(shell.commands()).toEqual(['show_notification_window'])
  })

  it.each([
    ['a percent sign', '完成 100%', '完成 100%'],
    ['an escape-like sequence', 'code %41 stays', 'code %41 stays'],
    ['markup', '<img src=x onerror="alert(1)">', '<img src=x onerror="alert(1)">'],
  ])('%s in the body is shown exactly as sent, as text', async (_, body, shown) => {
    const { wrapper, shell } = await open({ title: 'Orvela提醒', body, type: 'reminder' })
    expect(wrapper.find('.orvela-notice__message').text()).toBe(shown)
    expect(wrapper.find('.orvela-notice__message img').exists()).toBe(false)
    expect(shell.calls('show_notification_window')).toHaveLength(1)
  })

  it('an empty body shows the default message', async () => {
    const { wrapper } = await open('/notification?title=X&body=&type=reminder')
    expect(wrapper.find('.orvela-notice__message').text()).toBe('您设置的提醒时间已到！')
  })

  it('a refused show is logged, the fallback is tried, and the countdown still closes the window', async () => {
    const { shell } = await open({ title: 'T', body: 'B', type: 'reminder' }, { showFails: true })
    expect(console.error).toHaveBeenCalledWith('显示窗口失败:', '找不到窗口: x')
    expect(console.error).toHaveBeenCalledWith('降级显示也失败:', 'Command core:window|show not allowed by ACL')
    await vi.advanceTimersByTimeAsync(10000)
    expect(shell.calls('close_notification_window')).toHaveLength(1)
  })

  it('a failed close is logged and leaves the window open', async () => {
    const { wrapper, shell } = await open({ title: 'T', body: 'B', type: 'reminder' })
    shell.fail('close_notification_window', 'closing failed')
    await wrapper.find('.orvela-notice__close').trigger('click')
    await flushPromises()
    expect(console.error).toHaveBeenCalledWith('关闭窗口失败:', 'closing failed')
  })

  it('outside the shell it shows the defaults, counts down and calls nothing', async () => {
    const { wrapper } = await open({ title: 'T', body: 'B', type: 'success' }, { shell: false })
    expect(wrapper.find('.orvela-notice__heading').text()).toBe('Orvela提醒')
    expect(wrapper.find('.orvela-notice__message').text()).toBe('您设置的提醒时间已到！')
    await vi.advanceTimersByTimeAsync(10000)
    expect(wrapper.find('.orvela-notice__bar').attributes('style')).toContain('width: 0%')
    await wrapper.find('.orvela-notice__close').trigger('click')
  })
})
