import { describe, expect, it } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { prefillFromParse, readParseAnswer, useNlLogPrefillStore } from './nlLogPrefill.js'

describe('nlLogPrefill', () => {
  it('finishes, hands over once and is empty afterwards', () => {
    setActivePinia(createPinia())
    const store = useNlLogPrefillStore()
    store.finish({ intent: { taskId: 't1' }, originalText: 's', message: 'm', degraded: 1 })
    expect(store.takePrefill()).toEqual({ intent: { taskId: 't1' }, originalText: 's', message: 'm', degraded: true })
    expect(store.takePrefill()).toEqual({ intent: null, originalText: '', message: '', degraded: false })
    store.finish({})
    expect(store.$state).toEqual({ intent: null, originalText: '', message: '', degraded: false })
  })

  it.each([
    [
      'understood',
      { data: { status: 'PARSED', intent: { progress: '评审' }, originalText: '上午评审' } },
      { intent: { progress: '评审' }, originalText: '上午评审', message: '', degraded: false },
    ],
    [
      'degraded with a message',
      { data: { status: 'PARTIAL', message: '没听懂时间' } },
      { intent: null, originalText: '上午评审', message: '没听懂时间', degraded: true },
    ],
    ['an empty answer', {}, { intent: null, originalText: '上午评审', message: '', degraded: true }],
    [
      'no envelope',
      { status: 'PARSED', intent: {} },
      { intent: {}, originalText: '上午评审', message: '', degraded: false },
    ],
    ['nothing', null, { intent: null, originalText: '上午评审', message: '', degraded: true }],
  ])('reads %s', (_, answer, result) => {
    expect(readParseAnswer(answer, '上午评审')).toEqual(result)
  })

  it.each([
    [
      {
        intent: {
          startTime: '2024-05-01 09:00:00',
          endTime: '2024-05-01 11:00:00',
          category: 'c1',
          taskId: '',
          progress: '改需求',
        },
        originalText: '句子',
      },
      {
        startTime: '2024-05-01 09:00:00',
        endTime: '2024-05-01 11:00:00',
        category: 'c1',
        progress: '改需求',
        sourceType: 'manual',
      },
    ],
    [
      { intent: null, originalText: '上午9点到11点改需求评审' },
      { progress: '上午9点到11点改需求评审', sourceType: 'manual' },
    ],
    [{ intent: { progress: '' }, originalText: '' }, { sourceType: 'manual' }],
  ])('maps %o to the add form', (taken, prefill) => {
    expect(prefillFromParse(taken)).toEqual(prefill)
  })
})
