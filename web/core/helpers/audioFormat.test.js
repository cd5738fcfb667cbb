import { describe, it, expect, afterEach, vi } from 'vitest'
import { mixDown, resampleLinear, encodeWav, convertRecordingToWav } from './audioFormat.js'

afterEach(() => {
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
})

const text = (view, offset, length) =>
  String.fromCharCode(...Array.from({ length }, (_, i) => view.getUint8(offset + i)))

describe('WAV building blocks', () => {
  it('averages channels and copies a single one', () => {
    expect(Array.from(mixDown([Float32Array.from([1, 0.5]), Float32Array.from([0, -0.5])]))).toEqual([0.5, 0])
    const mono = Float32Array.from([0.25])
    const copy = mixDown([mono])
    expect(copy).not.toBe(mono)
    expect(Array.from(copy)).toEqual([0.25])
  })

  it.each([
    [48000, 6, [0, 3]],
    [32000, 5, [0, 2]],
    [16000, 3, [0, 1, 2]],
    [8000, 3, [0, 1, 2]],
    [undefined, 2, [0, 1]],
  ])('resamples from %s Hz', (rate, length, expected) => {
    const input = Float32Array.from({ length }, (_, i) => i)
    expect(Array.from(resampleLinear(input, rate))).toEqual(expected)
  })

  it('interpolates between samples and repeats the last one', () => {
    expect(Array.from(resampleLinear(Float32Array.from([0, 1, 2]), 24000))).toEqual([0, 1.5])
  })

  it('writes the header and clamped 16-bit samples', () => {
    const view = new DataView(encodeWav(Float32Array.from([-2, -1, -0.5, 0, 0.5, 1, 2])))
    expect([text(view, 0, 4), text(view, 8, 4), text(view, 12, 4), text(view, 36, 4)]).toEqual([
      'RIFF',
      'WAVE',
      'fmt ',
      'data',
    ])
    expect([
      view.getUint32(4, true),
      view.getUint32(16, true),
      view.getUint16(20, true),
      view.getUint16(22, true),
      view.getUint32(24, true),
      view.getUint32(28, true),
      view.getUint16(32, true),
      view.getUint16(34, true),
      view.getUint32(40, true),
    ]).toEqual([36 + 14, 16, 1, 1, 16000, 32000, 2, 16, 14])
    const samples = Array.from({ length: 7 }, (_, i) => view.getInt16(44 + i * 2, true))
    expect(samples).toEqual([-32768, -32768, -16384, 0, 16383, 32767, 32767])
  })
})

describe('convertRecordingToWav', () => {
  function stubAudioContext({ decode }) {
    const closed = vi.fn(async () => {})
    class FakeAudioContext {
      decodeAudioData = decode
      close = closed
    }
    vi.stubGlobal('AudioContext', FakeAudioContext)
    return closed
  }

  it('turns a one-second 48 kHz stereo recording into 16000 mono samples', async () => {
    const left = new Float32Array(48000).fill(0.5)
    const right = new Float32Array(48000).fill(-0.5)
    const closed = stubAudioContext({
      decode: async () => ({ numberOfChannels: 2, sampleRate: 48000, getChannelData: (c) => (c ? right : left) }),
    })
    const wav = await convertRecordingToWav(new Uint8Array([1, 2, 3]))
    expect(wav.type).toBe('audio/wav')
    expect(wav.size).toBe(44 + 32000)
    expect(closed).toHaveBeenCalledTimes(1)
  })

  it('gives nothing for an empty recording', async () => {
    expect(await convertRecordingToWav(new Uint8Array(0))).toBeNull()
    expect(await convertRecordingToWav(null)).toBeNull()
  })

  it('warns and gives nothing without an audio context', async () => {
    vi.stubGlobal('AudioContext', undefined)
    vi.stubGlobal('webkitAudioContext', undefined)
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    expect(await convertRecordingToWav(new Uint8Array([1]))).toBeNull()
    expect(warn).toHaveBeenCalledWith('[voiceTask] 当前环境不支持音频转码，将降级为手动填写')
  })

  it('warns, gives nothing and closes the context when decoding fails', async () => {
    const closed = stubAudioContext({ decode: async () => Promise.reject(new Error('bad data')) })
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    expect(await convertRecordingToWav(new Uint8Array([1]))).toBeNull()
    expect(warn).toHaveBeenCalledWith('[voiceTask] 音频转码失败，将降级为手动填写', expect.any(Error))
    expect(closed).toHaveBeenCalledTimes(1)
  })
})
