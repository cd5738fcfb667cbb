import { defineStore } from 'pinia'
import { store } from './pinia.js'

export const VOICE_STAGE = Object.freeze({
  IDLE: 'idle',
  PROCESSING: 'processing',
  TRANSCRIBING: 'transcribing',
  PARSING: 'parsing',
  SUCCESS: 'success',
  DEGRADED: 'degraded',
})

const BUSY_STAGES = [VOICE_STAGE.PROCESSING, VOICE_STAGE.TRANSCRIBING, VOICE_STAGE.PARSING]
const DONE_STAGES = [VOICE_STAGE.SUCCESS, VOICE_STAGE.DEGRADED]

export const isVoiceStageBusy = (stage) => BUSY_STAGES.includes(stage)
export const isVoiceStageDone = (stage) => DONE_STAGES.includes(stage)

// Hands a spoken or quick-added task over to the add form; each attempt has its own number so
// that a late answer of an abandoned attempt changes nothing.
export const useVoiceTaskPrefillStore = defineStore('voiceTaskPrefill', {
  state: () => ({
    intent: null,
    transcript: '',
    message: '',
    stage: VOICE_STAGE.IDLE,
    sessionId: 0,
    startedAt: 0,
  }),
  actions: {
    begin() {
      this.sessionId += 1
      this.intent = null
      this.transcript = ''
      this.message = ''
      this.stage = VOICE_STAGE.PROCESSING
      this.startedAt = Date.now()
      return this.sessionId
    },
    moveTo(attempt, stage) {
      if (attempt !== this.sessionId || !isVoiceStageBusy(this.stage)) return false
      this.stage = stage
      return true
    },
    toTranscribing(attempt) {
      return this.moveTo(attempt, VOICE_STAGE.TRANSCRIBING)
    },
    toParsing(attempt) {
      return this.moveTo(attempt, VOICE_STAGE.PARSING)
    },
    finish(attempt, result = {}) {
      if (attempt !== this.sessionId || isVoiceStageDone(this.stage)) return
      this.intent = result?.intent ?? null
      this.transcript = typeof result?.transcript === 'string' ? result.transcript : ''
      this.message = typeof result?.message === 'string' ? result.message : ''
      this.stage = result?.stage === VOICE_STAGE.DEGRADED ? VOICE_STAGE.DEGRADED : VOICE_STAGE.SUCCESS
    },
    takePrefill() {
      const taken = { intent: this.intent, transcript: this.transcript, message: this.message }
      this.clear()
      return taken
    },
    clear() {
      this.intent = null
      this.transcript = ''
      this.message = ''
      this.stage = VOICE_STAGE.IDLE
      this.startedAt = 0
    },
    reset() {
      this.sessionId += 1
      this.clear()
    },
  },
})

export function useVoiceTaskPrefillStoreWithOut() {
  return useVoiceTaskPrefillStore(store)
}
