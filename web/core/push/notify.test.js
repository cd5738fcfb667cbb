import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { installFakeShell } from '@/core/native/testing.js'
import { useNotificationStore } from '@/core/stores/notification.js'
import { presentNotice, showSystemNotification } from './notify.js'
import { parseEventData } from './message.js'
import { SHOWN_BODY_MAX, SHOWN_TITLE_MAX } from './noticeBoard.js'

class FakeNotification {
  static permission = 'default'
  static nextPermission = 'granted'
  static requestFails = false
  static shown = []
  static async requestPermission() {
    if (FakeNotification.requestFails) throw new Error('blocked')
    FakeNotification.permission = FakeNotification.nextPermission
    return FakeNotification.permission
  }
  constructor(title, options) {
    this.title = title
    this.options = options
    this.closed = false
    FakeNotification.shown.push(this)
  }
  close() {
    this.closed = true
  }
}

let shell = null
// The shell is asked once per kind and second: each test starts in a second of its own.
let testSecond = 0
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] })
  vi.setSystemTime(new Date(2026, 0, 1, 9, 0, 0).getTime() + (testSecond += 10) * 1000)
  FakeNotification.permission = 'default'
  FakeNotification.nextPermission = 'granted'
  FakeNotification.requestFails = false
  FakeNotification.shown = []
  vi.stubGlobal('Notification', FakeNotification)
  vi.spyOn(console, 'warn').mockImplementation(() => {})
})

afterEach(() => {
  shell?.remove()
  shell = null
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
  vi.useRealTimers()
})

const MESSAGE = { title: '任务提醒', body: '写周报' }

describe('showSystemNotification', () => {
  it('inside the shell opens a reminder pop-up and nothing else', async () => {
    shell = installFakeShell()
    expect(await showSystemNotification(MESSAGE)).toBe(true)
    expect(shell.calls('create_tomato_notification')).toEqual([
      {
        command: 'create_tomato_notification',
        args: { title: '任务提醒', body: '写周报', notificationType: 'reminder' },
      },
    ])
    expect(FakeNotification.shown).toEqual([])
  })

  it.each([
    ['in a browser with permission granted', false, 'granted', 'granted', false, true],
    ['in a browser asking first, then granted', false, 'default', 'granted', false, true],
    ['in a browser asking first, then denied', false, 'default', 'denied', false, false],
    ['in a browser whose permission request fails', false, 'default', 'granted', true, false],
    ['in a browser with permission denied', false, 'denied', 'granted', false, false],
    ['in the shell whose pop-up fails, permission granted', true, 'granted', 'granted', false, true],
    ['in the shell whose pop-up fails, permission denied', true, 'denied', 'granted', false, false],
  ])('%s', async (_, inShell, permission, answer, requestFails, shown) => {
    if (inShell) {
      shell = installFakeShell()
      shell.fail('create_tomato_notification', 'Command create_tomato_notification not found')
    }
    FakeNotification.permission = permission
    FakeNotification.nextPermission = answer
    FakeNotification.requestFails = requestFails
    expect(await showSystemNotification(MESSAGE)).toBe(shown)
    expect(FakeNotification.shown.map((n) => [n.title, n.options])).toEqual(
      shown ? [['任务提醒', { body: '写周报', icon: '/logo.png' }]] : [],
    )
  })

  it('a burst asks the shell once per kind and second, and every message counts as shown', async () => {
    shell = installFakeShell()
    const kinds = () => shell.calls('create_tomato_notification').map((c) => c.args.notificationType)
    const burst = Array.from({ length: 100 }, (_, n) => showSystemNotification({ title: `m${n}`, body: '' }))
    burst.push(showSystemNotification({ title: 'work', body: '', type: 'tomato-work' }))
    expect(await Promise.all(burst)).toEqual(Array(101).fill(true))
    expect(kinds()).toEqual(['reminder', 'tomato-work'])
    expect(shell.calls('create_tomato_notification')[0].args.title).toBe('m0')

    vi.setSystemTime(Date.now() + 1000)
    expect(await showSystemNotification({ title: 'later', body: '' })).toBe(true)
    expect(kinds()).toEqual(['reminder', 'tomato-work', 'reminder'])
    expect(FakeNotification.shown).toEqual([])
  })

  it('a burst whose pop-up fails falls back for every message', async () => {
    shell = installFakeShell()
    shell.fail('create_tomato_notification', 'no display')
    FakeNotification.permission = 'granted'
    const answers = await Promise.all([1, 2, 3].map((n) => showSystemNotification({ title: `m${n}`, body: '' })))
    expect(answers).toEqual([true, true, true])
    expect(shell.calls('create_tomato_notification')).toHaveLength(1)
    expect(FakeNotification.shown.map((n) => n.title)).toEqual(['m1', 'm2', 'm3'])
  })

  it('a megabyte title and body reach the pop-up cut to their bounds', async () => {
    shell = installFakeShell()
    const title = '标'.repeat(1_048_576)
    await showSystemNotification({ title, body: title })
    const [{ args }] = shell.calls('create_tomato_notification')
    expect([args.title.length, args.body.length]).toEqual([SHOWN_TITLE_MAX, SHOWN_BODY_MAX])
    expect(args.title.endsWith('…')).toBe(true)
  })

  it('asks for the permission once for messages arriving while the question is open', async () => {
    const ask = vi.spyOn(FakeNotification, 'requestPermission')
    const answers = await Promise.all([1, 2, 3].map((n) => showSystemNotification({ title: `m${n}`, body: '' })))
    expect(ask).toHaveBeenCalledTimes(1)
    expect(answers).toEqual([true, true, true])
    expect(FakeNotification.shown.map((n) => n.title)).toEqual(['m1', 'm2', 'm3'])
  })

  it('without the notification interface answers false', async () => {
    vi.stubGlobal('Notification', undefined)
    expect(await showSystemNotification(MESSAGE)).toBe(false)
  })

  it('a click on the browser notification focuses the window and closes it', async () => {
    FakeNotification.permission = 'granted'
    const focus = vi.spyOn(window, 'focus').mockImplementation(() => {})
    await showSystemNotification(MESSAGE)
    FakeNotification.shown[0].onclick()
    expect(focus).toHaveBeenCalled()
    expect(FakeNotification.shown[0].closed).toBe(true)
  })
})

describe('presentNotice', () => {
  it.each([
    ['shown as a system notification', true, []],
    ['not shown: the in-page notice follows', false, ['任务提醒']],
  ])('counts the message; %s', async (_, systemShows, inPage) => {
    setActivePinia(createPinia())
    const store = useNotificationStore()
    store.setUnreadMessageCount(2)
    const shownInPage = []
    await presentNotice(MESSAGE, {
      countUp: () => store.increaseUnreadMessageCount(),
      showSystemNotification: async () => systemShows,
      showInPageNotice: (title) => shownInPage.push(title),
    })
    expect(store.unreadMessageCount).toBe(3)
    expect(shownInPage).toEqual(inPage)
  })
})

describe('parseEventData', () => {
  it.each([
    ['{"title":"A"}', { title: 'A', body: 'A' }],
    ['{"title":"A","content":""}', { title: 'A', body: 'A' }],
    ['{"title":1,"content":{"x":1}}', { title: '1', body: '1' }],
    ['{}', { title: '', body: '' }],
    ['[1,2]', null],
    ['42', null],
    ['null', null],
  ])('%s gives %j', (data, notice) => {
    const result = parseEventData(data)
    expect(result.parsed).not.toBeUndefined()
    expect(result.notice).toEqual(notice)
  })

  it.each(['ping', '', '{broken'])('%j is not JSON', (data) => {
    expect(parseEventData(data)).toEqual({ parsed: undefined, notice: null })
  })
})
