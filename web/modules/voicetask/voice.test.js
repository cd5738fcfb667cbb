import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import { createPinia, setActivePinia } from 'pinia'

const transcribe = vi.fn()
const parse = vi.fn()
vi.mock('@/core/api', () => {
  const voice = {
    voiceDictationApi: { transcribe: (...a) => transcribe(...a) },
    voiceTaskApi: { parse: (...a) => parse(...a) },
  }
  return { apiOf: (moduleCode, entityType) => (moduleCode === 'voicetask' ? voice[entityType] : undefined) }
})
const convert = vi.fn(async () => new Blob(['RIFF'], { type: 'audio/wav' }))
vi.mock('@/core/request/toast.js', async (original) => ({ ...(await original()), showToast: vi.fn() }))
vi.mock('@/core/helpers/audioFormat.js', () => ({
  MAX_RECORDING_SECONDS: 60,
  convertRecordingToWav: (...a) => convert(...a),
}))

const { default: DictationButton } = await import('./view/voiceDictationButton.vue')
const { default: VoiceTaskEntry } = await import('./view/voiceTaskEntry.vue')
const { default: NoteDictation } = await import('@/core/helpers/noteDictation.vue')
const { useVoiceTaskPrefillStore } = await import('@/core/stores/voiceTaskPrefill.js')
const { voiceOutcome } = await import('./view/voiceOutcome.js')
const { showToast } = await import('@/core/request/toast.js')

// A stand-in microphone and recorder: counts grants and stopped tracks; the recorder hands over
// one piece of audio (or none) when stopped.
let mic
function installMicrophone({ refuse = false, silent = false } = {}) {
  mic = { grants: 0, stops: 0 }
  const track = { stop: () => (mic.stops += 1) }
  globalThis.navigator.mediaDevices = {
    getUserMedia: vi.fn(async () => {
      if (refuse) throw new Error('NotAllowedError')
      mic.grants += 1
      return { getTracks: () => [track] }
    }),
  }
  globalThis.MediaRecorder = class {
    constructor() {
      this.state = 'inactive'
      this.mimeType = 'audio/webm'
    }
    start() {
      this.state = 'recording'
    }
    stop() {
      this.state = 'inactive'
      queueMicrotask(() => {
        if (!silent) this.ondataavailable({ data: new Blob(['x']) })
        this.onstop()
      })
    }
  }
}

const global = { plugins: [ElementPlus] }
const click = async (wrapper) => {
  await wrapper.find('button').trigger('click')
  await flushPromises()
}

beforeEach(() => {
  setActivePinia(createPinia())
  transcribe.mockReset()
  parse.mockReset()
  convert.mockClear()
  installMicrophone()
})
afterEach(() => {
  vi.useRealTimers()
  delete globalThis.MediaRecorder
})

describe('dictation button', () => {
  it('records, transcribes and emits the text, releasing the microphone', async () => {
    transcribe.mockResolvedValue({ data: { transcript: ' 买牛奶 ', degraded: false } })
    const wrapper = mount(DictationButton, { global })
    await click(wrapper)
    expect(wrapper.text()).toContain('0s')
    await click(wrapper)
    await flushPromises()
    expect(wrapper.emitted('result')).toEqual([['买牛奶']])
    expect(wrapper.emitted('phase').map(([p]) => p)).toEqual(['recording', 'processing', 'idle'])
    const form = transcribe.mock.calls[0][0]
    expect(form.get('file').name).toBe('dictation.wav')
    expect(form.get('voiceFormat')).toBe('wav')
    expect(mic).toEqual({ grants: 1, stops: 1 })
  })

  it.each([
    ['a refused microphone', { refuse: true }, null, '需要麦克风权限才能语音录入，可手动输入'],
    ['no recorded sound', { silent: true }, null, '没有录到声音，请重试'],
    ['a degraded answer', {}, { data: { transcript: 'x', degraded: true, message: '听不清' } }, '听不清'],
    ['an empty transcript', {}, { data: { transcript: '' } }, '没有听清这句话，请重试'],
    ['a failed request', {}, 'fail', '语音录入失败，请稍后重试或手动输入'],
  ])('%s ends in its error text', async (_, micOptions, answer, message) => {
    installMicrophone(micOptions)
    if (answer === 'fail') transcribe.mockRejectedValue(new Error('down'))
    else if (answer) transcribe.mockResolvedValue(answer)
    const wrapper = mount(DictationButton, { global })
    await click(wrapper)
    if (!micOptions.refuse) await click(wrapper)
    await flushPromises()
    expect(wrapper.emitted('error')).toEqual([[message]])
    expect(wrapper.emitted('result')).toBeUndefined()
    expect(mic.stops).toBe(mic.grants)
  })

  it('without recording support says so', async () => {
    delete globalThis.MediaRecorder
    const wrapper = mount(DictationButton, { global })
    await click(wrapper)
    expect(wrapper.emitted('error')).toEqual([['当前环境不支持语音录入，请手动输入']])
  })

  it('stops by itself at 60 seconds and goes on to transcription', async () => {
    vi.useFakeTimers()
    transcribe.mockResolvedValue({ data: { transcript: '长句子' } })
    const wrapper = mount(DictationButton, { global })
    await click(wrapper)
    await vi.advanceTimersByTimeAsync(59 * 1000)
    expect(transcribe).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(1200)
    await flushPromises()
    expect(wrapper.emitted('result')).toEqual([['长句子']])
    expect(mic.stops).toBe(1)
  })

  it('unmounting releases the microphone and reports nothing later', async () => {
    const wrapper = mount(DictationButton, { global })
    await click(wrapper)
    wrapper.unmount()
    await flushPromises()
    expect(mic).toEqual({ grants: 1, stops: 1 })
    expect(transcribe).not.toHaveBeenCalled()
  })
})

describe('note dictation', () => {
  it('passes result and phase on and shows errors as warnings', async () => {
    const warn = vi.mocked(showToast)
    warn.mockClear()
    installMicrophone({ refuse: true })
    const wrapper = mount(NoteDictation, { global })
    await click(wrapper)
    expect(warn).toHaveBeenCalledWith('warning', '需要麦克风权限才能语音录入，可手动输入')
  })
})

describe('voice task entry', () => {
  it.each([
    [{ transcript: '明天开会', degraded: false, intent: { name: '开会', reliable: true } }, 'success'],
    [{ transcript: '明天开会', degraded: false, intent: { name: '', reliable: false } }, 'degraded'],
    [{ transcript: '明天开会', degraded: true, intent: { name: '开会' } }, 'degraded'],
    [{ transcript: '明天开会' }, 'degraded'],
  ])('answer %j hands over as %s', (answer, stage) => {
    expect(voiceOutcome(answer)).toMatchObject({ stage, transcript: '明天开会' })
  })

  it('a spoken task opens the add form at once and finishes the hand-over', async () => {
    parse.mockResolvedValue({
      data: { transcript: '明天开会', degraded: false, message: '', intent: { name: '开会', reliable: true } },
    })
    const wrapper = mount(VoiceTaskEntry, { global })
    const store = useVoiceTaskPrefillStore()
    await click(wrapper)
    expect(wrapper.text()).toContain('结束录音 0s')
    await click(wrapper)
    await flushPromises()
    expect(wrapper.emitted('prefill')).toHaveLength(1)
    expect(store.stage).toBe('success')
    expect(store.intent).toEqual({ name: '开会', reliable: true })
    expect(parse.mock.calls[0][0].get('file').name).toBe('voice.wav')
    expect(mic).toEqual({ grants: 1, stops: 1 })
    expect(wrapper.text()).toContain('语音建任务')
  })

  it('a refused microphone opens the empty add form and releases nothing left open', async () => {
    const warn = vi.mocked(showToast)
    warn.mockClear()
    installMicrophone({ refuse: true })
    const wrapper = mount(VoiceTaskEntry, { global })
    const store = useVoiceTaskPrefillStore()
    const before = store.sessionId
    await click(wrapper)
    expect(warn).toHaveBeenCalledWith('warning', '需要麦克风权限才能语音建任务，可手动填写')
    expect(wrapper.emitted('prefill')).toHaveLength(1)
    expect(store.sessionId).toBe(before + 1)
    expect(store.stage).toBe('idle')
  })

  it('a failed request finishes the hand-over as degraded with its message', async () => {
    parse.mockRejectedValue(new Error('down'))
    const wrapper = mount(VoiceTaskEntry, { global })
    const store = useVoiceTaskPrefillStore()
    await click(wrapper)
    await click(wrapper)
    await flushPromises()
    expect(store.stage).toBe('degraded')
    expect(store.message).toBe('语音建任务暂时不可用，请手动填写')
  })

  it('unmounting while recording releases the microphone', async () => {
    const wrapper = mount(VoiceTaskEntry, { global })
    await click(wrapper)
    wrapper.unmount()
    await flushPromises()
    expect(mic).toEqual({ grants: 1, stops: 1 })
    expect(parse).not.toHaveBeenCalled()
  })
})
