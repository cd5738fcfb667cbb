import { describe, expect, it } from 'vitest'
import { wizardSummary } from './wizard.js'

describe('wizard summary', () => {
  it('growth hides Pomodoro, habits and learning and keeps the seven others', () => {
    const s = wizardSummary('growth', false, [{ code: 'logstatisticdayPortlet', name: '日统计' }])
    expect(s.enabledNames).toBe('任务、时间日志、复盘、日悟、纪念日、目标、统计')
    expect(`${s.disabledCount} 项先收起：${s.disabledNames}`).toBe('3 项先收起：番茄钟、习惯、学习')
    expect(`这次先不打开${s.taskTomatoOff}`).toBe('这次先不打开番茄钟')
    expect(s.cardNames).toBe('日统计 / logstatisticweek / logstatisticmonth / logstatisticweekdaily')
    expect(s.templateLabel).toBe('成长精进者模板')
    expect(s.menuOnlyNames).toBe('目标、任务、复盘、纪念日、日悟')
  })
  it('all on hides nothing and names the default template', () => {
    const s = wizardSummary('habit', true, [])
    expect([s.disabledCount, s.templateLabel, s.disabled]).toEqual([0, '默认模板（功能全部打开）', []])
  })
  it('habit joins task and Pomodoro with 与', () => {
    expect(wizardSummary('habit', false, []).taskTomatoOff).toBe('任务与番茄钟')
  })
})
