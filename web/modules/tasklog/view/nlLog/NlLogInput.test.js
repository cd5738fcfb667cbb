import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import { store } from '@/core/stores/pinia.js'
import { showToast } from '@/core/request/toast.js'
import { useNlLogPrefillStore } from '../../store/nlLogPrefill.js'
import NlLogInput from './NlLogInput.vue'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))

function mountInput(parse) {
  return mount(NlLogInput, {
    attachTo: document.body,
    global: {
      plugins: [store, ElementPlus],
      config: { globalProperties: { $api: { tasklog: { nlLog: { parse } } } } },
    },
  })
}

async function type(w, text) {
  await w.find('input').setValue(text)
}

beforeEach(() => {
  useNlLogPrefillStore(store).clear()
  vi.mocked(showToast).mockClear()
})
afterEach(() => {
  vi.useRealTimers()
  document.body.innerHTML = ''
})

describe('NlLogInput, typed', () => {
  it.each([
    ['Shift+Enter', { key: 'Enter', shiftKey: true }],
    ['Ctrl+Enter', { key: 'Enter', ctrlKey: true }],
    ['Enter while composing', { key: 'Enter', isComposing: true }],
  ])('%s submits nothing', async (_, init) => {
    const parse = vi.fn()
    const w = mountInput(parse)
    await type(w, '上午9点到11点改需求')
    w.find('input').element.dispatchEvent(new KeyboardEvent('keydown', { ...init, bubbles: true }))
    await flushPromises()
    expect(parse).not.toHaveBeenCalled()
    w.unmount()
  })

  it('a sentence of spaces does nothing', async () => {
    const parse = vi.fn()
    const w = mountInput(parse)
    await type(w, '   ')
    await w.find('input').trigger('keydown', { key: 'Enter' })
    expect(parse).not.toHaveBeenCalled()
    w.unmount()
  })

  it('an understood sentence empties the input and hands the result over', async () => {
    const parse = vi.fn().mockResolvedValue({
      data: { status: 'PARSED', intent: { startTime: '2024-05-01 09:00:00' }, originalText: '上午9点' },
    })
    const w = mountInput(parse)
    await type(w, '  上午9点  ')
    await w.find('input').trigger('keydown', { key: 'Enter' })
    await flushPromises()
    expect(parse).toHaveBeenCalledWith('上午9点')
    expect(w.emitted('prefill')).toHaveLength(1)
    expect(w.find('input').element.value).toBe('')
    expect(useNlLogPrefillStore(store).takePrefill()).toMatchObject({
      intent: { startTime: '2024-05-01 09:00:00' },
      degraded: false,
    })
    w.unmount()
  })

  it('a degraded sentence keeps the text and shows the service’s message under the input', async () => {
    const parse = vi.fn().mockResolvedValue({ data: { status: 'UNKNOWN', message: '没听懂' } })
    const w = mountInput(parse)
    await type(w, '随便')
    await w.find('.nl-log-input__submit').trigger('click')
    await flushPromises()
    expect(w.find('input').element.value).toBe('随便')
    expect(w.find('.nl-log-input__hint').text()).toBe('没听懂')
    expect(w.emitted('prefill')).toHaveLength(1)
    w.unmount()
  })

  it('a failed call warns and keeps the text', async () => {
    const w = mountInput(vi.fn().mockRejectedValue(new Error('down')))
    await type(w, '上午9点')
    await w.find('input').trigger('keydown', { key: 'Enter' })
    await flushPromises()
    expect(showToast).toHaveBeenCalledWith('warning', '网络异常，请稍后重试')
    expect(w.find('input').element.value).toBe('上午9点')
    expect(w.emitted('prefill')).toBeUndefined()
    w.unmount()
  })
})

class FakeRecorder {
  static last = null
  constructor(stream) {
    this.stream = stream
    this.state = 'inactive'
    this.mimeType = 'audio/webm'
    FakeRecorder.last = this
  }
  start() {
    this.state = 'recording'
  }
  stop() {
    this.state = 'inactive'
    this.onstop?.()
  }
}

describe('NlLogInput, spoken', () => {
  let track
  beforeEach(() => {
    track = { stop: vi.fn() }
    window.MediaRecorder = FakeRecorder
    Object.defineProperty(navigator, 'mediaDevices', {
      configurable: true,
      value: { getUserMedia: vi.fn().mockResolvedValue({ getTracks: () => [track] }) },
    })
  })
  afterEach(() => {
    delete window.MediaRecorder
  })

  it('stops by itself after 60 seconds and, with no sound recorded, sends nothing', async () => {
    vi.useFakeTimers()
    const parse = vi.fn()
    const w = mountInput(parse)
    await w.find('.nl-log-input__mic').trigger('click')
    await flushPromises()
    expect(FakeRecorder.last.state).toBe('recording')
    await vi.advanceTimersByTimeAsync(59000)
    expect(FakeRecorder.last.state).toBe('recording')
    expect(w.find('.nl-log-input__mic').attributes('aria-label')).toBe('结束录音 59s')
    await vi.advanceTimersByTimeAsync(1200)
    expect(FakeRecorder.last.state).toBe('inactive')
    expect(track.stop).toHaveBeenCalled()
    expect(showToast).toHaveBeenCalledWith('warning', '没有录到声音，请改用文字输入')
    expect(parse).not.toHaveBeenCalled()
    w.unmount()
  })

  it('a refused microphone warns and leaves the entry idle', async () => {
    navigator.mediaDevices.getUserMedia.mockRejectedValue(new Error('denied'))
    const w = mountInput(vi.fn())
    await w.find('.nl-log-input__mic').trigger('click')
    await flushPromises()
    expect(showToast).toHaveBeenCalledWith('warning', '需要麦克风权限才能语音输入，请改用文字输入')
    expect(w.find('.nl-log-input__mic').attributes('aria-label')).toBe('语音输入')
    w.unmount()
  })
})
