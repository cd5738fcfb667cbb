import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import { ref } from 'vue'
import { RANKED_CATEGORIES, SERIES_COLORS } from '../statisticRules.js'

const api = {
  getDayStatistic: vi.fn(),
  getWeekStatistic: vi.fn(),
  getMonthStatistic: vi.fn(),
  getWeekDailyStatistic: vi.fn(),
}
vi.mock('@/core/api', () => ({
  apiOf: (moduleCode, entityType) => (`${moduleCode}.${entityType}` === 'statistic.taskLog' ? api : undefined),
}))
const { default: StatisticCard } = await import('./StatisticCard.vue')
const { default: Echart } = await import('@/core/helpers/Echart.js')

const deferred = () => {
  let resolve
  const promise = new Promise((r) => (resolve = r))
  return { promise, resolve }
}
const mountCard = (kind, provide = {}) =>
  mount(StatisticCard, {
    props: { kind },
    global: { plugins: [ElementPlus], stubs: { Echart: true }, directives: { loading: {} }, provide },
  })
const total = (w) => w.find('[data-stat-total]').text().replace(/\s+/g, ' ').trim()

describe('statistics cards', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date('2026-03-07T23:30:00+08:00'))
    Object.values(api).forEach((fn) => fn.mockReset())
  })
  afterEach(() => vi.useRealTimers())

  it('two cards of one kind each take their own answer, in whichever order they come', async () => {
    const first = deferred()
    const second = deferred()
    api.getWeekStatistic.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise)
    const older = mountCard('week')
    const newer = mountCard('week')
    second.resolve({ data: { list: [{ categoryName: '', sumDuration: 2 }], totalDuration: 2 } })
    await flushPromises()
    // a card still loading shows no total rather than a false 0.00
    expect(older.find('[data-stat-total]').exists()).toBe(false)
    first.resolve({ data: { list: [{ categoryName: '', sumDuration: 9 }], totalDuration: 9 } })
    await flushPromises()
    expect([total(older), total(newer)]).toEqual(['总用时：9.00 小时', '总用时：2.00 小时'])
    expect(api.getWeekStatistic.mock.calls.map((c) => c[0])).toEqual(['2026-03-02 00:00:00', '2026-03-02 00:00:00'])
  })

  it('within one card only the newest of two overlapping loads is taken', async () => {
    const first = deferred()
    const second = deferred()
    api.getWeekStatistic.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise)
    const card = mountCard('week')
    await card.find('[data-step="next"]').trigger('click')
    second.resolve({ data: { list: [{ categoryName: '', sumDuration: 2 }], totalDuration: 2 } })
    await flushPromises()
    first.resolve({ data: { list: [{ categoryName: '', sumDuration: 9 }], totalDuration: 9 } })
    await flushPromises()
    expect(total(card)).toBe('总用时：2.00 小时')
  })

  it("on the statistics page a slice takes its category's tag colour, also when the tags come later", async () => {
    api.getDayStatistic.mockResolvedValue({
      data: [
        { categoryName: '健康', sumDuration: 2 },
        { categoryName: '工作', sumDuration: 1 },
      ],
    })
    const ranked = ref([])
    const card = mountCard('day', { [RANKED_CATEGORIES]: ranked })
    await flushPromises()
    const colors = () => card.findComponent(Echart).props('options').color
    expect(colors()).toEqual([SERIES_COLORS[0], SERIES_COLORS[1]])
    ranked.value = ['工作', '学习', '生活', '健康']
    await flushPromises()
    expect(colors()).toEqual([SERIES_COLORS[3], SERIES_COLORS[0]])
  })

  it('the day card steps forward to the next day, asked at midnight', async () => {
    api.getDayStatistic.mockResolvedValue({ data: [{ categoryName: '工作', sumDuration: 1 }] })
    const card = mountCard('day')
    await flushPromises()
    await card.find('[data-step="next"]').trigger('click')
    await flushPromises()
    expect(api.getDayStatistic.mock.calls.map((c) => c[0])).toEqual(['2026-03-07 00:00:00', '2026-03-08 00:00:00'])
  })

  it.each([
    ['an object answer', () => Promise.resolve({ data: { days: [] } })],
    ['a failure', () => Promise.reject(new Error('down'))],
  ])('the week-daily card shows "加载失败" on %s, and "重试" asks again', async (_n, answer) => {
    api.getWeekDailyStatistic.mockImplementationOnce(answer)
    api.getWeekDailyStatistic.mockResolvedValueOnce({ data: [{ label: '2026-03-03', valueDecimal: 1.5 }] })
    const card = mountCard('weekDaily')
    await flushPromises()
    expect(card.text()).toContain('加载失败')
    await card.find('[data-stat-retry]').trigger('click')
    await flushPromises()
    expect(total(card)).toBe('总用时：1.50')
  })

  it('the month card with nothing recorded shows its notice instead of a chart', async () => {
    api.getMonthStatistic.mockResolvedValue({ data: { list: [], totalDuration: 0 } })
    const card = mountCard('month')
    await flushPromises()
    expect(card.find('[data-stat-empty]').text()).toBe('本月暂无记录')
    expect(card.findComponent(Echart).exists()).toBe(false)
  })

  // The period's picker is made when first used; until then its box shows the period as the
  // picker itself does, and no picker panel is made.
  it.each(['day', 'week', 'month', 'weekDaily'])(
    'the %s card shows its period as its picker does, and makes the picker on the first click',
    async (kind) => {
      for (const fn of Object.values(api)) fn.mockResolvedValue({ data: [] })
      const card = mountCard(kind)
      await flushPromises()
      const standIn = card.find('[data-picker-on-demand] input')
      const shown = standIn.element.value
      expect(shown).not.toBe('')
      expect(card.findComponent({ name: 'ElDatePicker' }).exists()).toBe(false)
      await card.find('[data-picker-on-demand]').trigger('mousedown')
      await flushPromises()
      expect(card.find('[data-picker-on-demand]').exists()).toBe(false)
      expect(card.findComponent({ name: 'ElDatePicker' }).exists()).toBe(true)
      expect(card.find('.el-date-editor input').element.value).toBe(shown)
      card.unmount()
    },
  )
})
