// One microphone recording: ask for an audio-only stream, record it, sample the elapsed seconds
// every 200 ms and stop by itself at the cap. The microphone is released on every way out: stop,
// a refused or failed start, and `release` (unmount, cancel), after which nothing is reported.
import { MAX_RECORDING_SECONDS } from '@/core/helpers/audioFormat.js'

export const SAMPLE_MS = 200

/** Whether the page can record: a media recorder and a microphone capture function. */
export function supportsRecording(env = globalThis) {
  return typeof env.MediaRecorder === 'function' && typeof env.navigator?.mediaDevices?.getUserMedia === 'function'
}

/**
 * @param {{env?: object, maxSeconds?: number, onTick?: (seconds: number) => void,
 *   onCap?: () => void, onStop: (pieces: Blob[], mimeType: string) => void}} options
 */
export function createRecording({
  env = globalThis,
  maxSeconds = MAX_RECORDING_SECONDS,
  onTick = () => {},
  onCap = () => {},
  onStop,
}) {
  let stream = null
  let recorder = null
  let timer = null
  let startedAt = 0
  let released = false
  let reported = false
  const pieces = []

  function releaseStream() {
    for (const track of stream?.getTracks?.() ?? []) {
      try {
        track.stop()
      } catch {
        // a track that is already gone
      }
    }
    stream = null
  }

  function stopSampling() {
    clearInterval(timer)
    timer = null
  }

  /** Starts; throws when the microphone is refused or recording fails (nothing is left open). */
  async function start() {
    stream = await env.navigator.mediaDevices.getUserMedia({ audio: true })
    if (released) {
      releaseStream()
      return false
    }
    try {
      recorder = new env.MediaRecorder(stream)
      recorder.ondataavailable = (event) => {
        if (event.data && event.data.size > 0) pieces.push(event.data)
      }
      recorder.onstop = () => {
        stopSampling()
        releaseStream()
        if (released || reported) return
        reported = true
        onStop(pieces.slice(), recorder.mimeType || 'audio/webm')
      }
      recorder.start()
    } catch (error) {
      releaseStream()
      recorder = null
      throw error
    }
    startedAt = Date.now()
    timer = setInterval(() => {
      const seconds = (Date.now() - startedAt) / 1000
      onTick(seconds)
      if (seconds >= maxSeconds) {
        onCap()
        stop()
      }
    }, SAMPLE_MS)
    return true
  }

  function stop() {
    stopSampling()
    try {
      if (recorder && recorder.state !== 'inactive') recorder.stop()
    } catch {
      // a recorder that already stopped
    }
    releaseStream()
  }

  function release() {
    released = true
    stop()
  }

  return {
    start,
    stop,
    release,
    get active() {
      return Boolean(stream)
    },
  }
}
