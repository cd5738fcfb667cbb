// Recordings go to the voice services as 16 kHz mono 16-bit PCM WAV.

export const MAX_RECORDING_SECONDS = 60
export const MAX_RECORD_SECONDS = MAX_RECORDING_SECONDS
export const TARGET_SAMPLE_RATE = 16000

/** One channel: a copy of a single channel, or the average of several, sample by sample. */
export function mixDown(channels) {
  if (!channels.length) return new Float32Array(0)
  if (channels.length === 1) return Float32Array.from(channels[0])
  const length = Math.min(...channels.map((c) => c.length))
  const out = new Float32Array(length)
  for (let i = 0; i < length; i += 1) {
    let sum = 0
    for (const channel of channels) sum += channel[i]
    out[i] = sum / channels.length
  }
  return out
}

/** Linear downsampling to the target rate; a rate at or below it (or missing) is kept. */
export function resampleLinear(samples, sourceRate, targetRate = TARGET_SAMPLE_RATE) {
  if (!sourceRate || sourceRate <= targetRate) return samples
  const ratio = sourceRate / targetRate
  const length = Math.floor(samples.length / ratio)
  const out = new Float32Array(length)
  for (let i = 0; i < length; i += 1) {
    const position = i * ratio
    const left = Math.floor(position)
    const right = Math.min(left + 1, samples.length - 1)
    const fraction = position - left
    out[i] = samples[left] + (samples[right] - samples[left]) * fraction
  }
  return out
}

function writeText(view, offset, text) {
  for (let i = 0; i < text.length; i += 1) view.setUint8(offset + i, text.charCodeAt(i))
}

/** 44-byte RIFF header and 16-bit samples (clamped, negative × 32768, positive × 32767). */
export function encodeWav(samples, sampleRate = TARGET_SAMPLE_RATE) {
  const channels = 1
  const bytesPerSample = 2
  const dataBytes = samples.length * bytesPerSample
  const buffer = new ArrayBuffer(44 + dataBytes)
  const view = new DataView(buffer)
  writeText(view, 0, 'RIFF')
  view.setUint32(4, 36 + dataBytes, true)
  writeText(view, 8, 'WAVE')
  writeText(view, 12, 'fmt ')
  view.setUint32(16, 16, true)
  view.setUint16(20, 1, true)
  view.setUint16(22, channels, true)
  view.setUint32(24, sampleRate, true)
  view.setUint32(28, (sampleRate * channels * 16) / 8, true)
  view.setUint16(32, (channels * 16) / 8, true)
  view.setUint16(34, 16, true)
  writeText(view, 36, 'data')
  view.setUint32(40, dataBytes, true)
  for (let i = 0; i < samples.length; i += 1) {
    const s = Math.max(-1, Math.min(1, samples[i]))
    view.setInt16(44 + i * bytesPerSample, Math.trunc(s < 0 ? s * 32768 : s * 32767), true)
  }
  return buffer
}

function audioContextClass() {
  if (typeof window === 'undefined') return null
  return window.AudioContext || window.webkitAudioContext || null
}

async function toArrayBuffer(bytes) {
  if (bytes instanceof ArrayBuffer) return bytes.slice(0)
  if (ArrayBuffer.isView(bytes)) return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)
  if (bytes && typeof bytes.arrayBuffer === 'function') return bytes.arrayBuffer()
  return null
}

function isEmpty(bytes) {
  if (!bytes) return true
  if (typeof bytes.byteLength === 'number') return bytes.byteLength === 0
  if (typeof bytes.size === 'number') return bytes.size === 0
  return false
}

/**
 * The recording (bytes or a Blob) as a WAV blob, or null; callers then fall back to typing.
 * The audio context is closed in every case.
 */
export async function convertRecordingToWav(bytes) {
  if (isEmpty(bytes)) return null
  const AudioContextClass = audioContextClass()
  if (!AudioContextClass) {
    console.warn('[voiceTask] 当前环境不支持音频转码，将降级为手动填写')
    return null
  }
  let context = null
  try {
    context = new AudioContextClass()
    const buffer = await toArrayBuffer(bytes)
    if (!buffer) throw new Error('无法读取录音数据')
    const decoded = await context.decodeAudioData(buffer)
    const channels = []
    for (let c = 0; c < decoded.numberOfChannels; c += 1) channels.push(decoded.getChannelData(c))
    const samples = resampleLinear(mixDown(channels), decoded.sampleRate)
    return new Blob([encodeWav(samples)], { type: 'audio/wav' })
  } catch (error) {
    console.warn('[voiceTask] 音频转码失败，将降级为手动填写', error)
    return null
  } finally {
    try {
      await context?.close()
    } catch {
      // Already closed.
    }
  }
}

export const convertToWav = convertRecordingToWav
