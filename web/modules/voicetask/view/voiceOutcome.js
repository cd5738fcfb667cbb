// How a voice task answer is handed to the add form: degraded when the service says so, gave no
// intent, or marked its reading unreliable; a success otherwise.
import { VOICE_STAGE } from '@/core/stores/voiceTaskPrefill.js'

export function voiceOutcome(answer) {
  const data = answer && typeof answer === 'object' ? answer : {}
  const intent = data.intent && typeof data.intent === 'object' ? data.intent : null
  const degraded = Boolean(data.degraded) || !intent || intent.reliable === false
  return {
    stage: degraded ? VOICE_STAGE.DEGRADED : VOICE_STAGE.SUCCESS,
    intent,
    transcript: typeof data.transcript === 'string' ? data.transcript : '',
    message: typeof data.message === 'string' ? data.message : '',
  }
}
