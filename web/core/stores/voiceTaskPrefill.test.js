import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useVoiceTaskPrefillStore, isVoiceStageBusy, isVoiceStageDone } from './voiceTaskPrefill.js'

let prefill
beforeEach(() => {
  vi.useFakeTimers()
  vi.setSystemTime(new Date('2024-05-01T10:00:00+08:00'))
  setActivePinia(createPinia())
  prefill = useVoiceTaskPrefillStore()
})
afterEach(() => vi.useRealTimers())

describe('voice task hand-over', () => {
  it('runs one attempt from processing to success and hands the result over once', () => {
    const attempt = prefill.begin()
    expect([attempt, prefill.stage, prefill.startedAt]).toEqual([1, 'processing', Date.now()])
    expect(prefill.toTranscribing(attempt)).toBe(true)
    expect(prefill.toParsing(attempt)).toBe(true)
    prefill.finish(attempt, { stage: 'ok', intent: { name: '写周报' }, transcript: '写周报' })
    expect(prefill.stage).toBe('success')
    expect(prefill.takePrefill()).toEqual({ intent: { name: '写周报' }, transcript: '写周报', message: '' })
    expect([prefill.stage, prefill.intent, prefill.startedAt]).toEqual(['idle', null, 0])
  })

  it('ignores a late answer of an abandoned attempt', () => {
    const old = prefill.begin()
    prefill.reset()
    const current = prefill.begin()
    expect(prefill.toParsing(old)).toBe(false)
    prefill.finish(old, { stage: 'success', intent: { name: 'old' } })
    expect([prefill.stage, prefill.intent]).toEqual(['processing', null])
    prefill.finish(current, { stage: 'degraded', message: '解析失败' })
    expect([prefill.stage, prefill.message]).toEqual(['degraded', '解析失败'])
    prefill.finish(current, { stage: 'success', intent: { name: 'again' } })
    expect(prefill.intent).toBeNull()
    expect(prefill.toTranscribing(current)).toBe(false)
  })

  it.each([
    ['idle', false, false],
    ['processing', true, false],
    ['transcribing', true, false],
    ['parsing', true, false],
    ['success', false, true],
    ['degraded', false, true],
  ])('stage %s: busy %s, done %s', (stage, busy, done) => {
    expect([isVoiceStageBusy(stage), isVoiceStageDone(stage)]).toEqual([busy, done])
  })
})
