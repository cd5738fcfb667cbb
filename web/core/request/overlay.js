// The full-window loading overlay shown while a download streams and is written.
import { openMask } from '@/core/mixins/feedback.js'

export function openOverlay(text) {
  try {
    const instance = openMask({ lock: true, fullscreen: true, text, background: 'rgba(0,0,0,0.5)' })
    return { setText: (next) => instance.setText(next), close: () => instance.close() }
  } catch {
    return { setText() {}, close() {} }
  }
}
