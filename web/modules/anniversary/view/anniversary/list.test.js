// The anniversary page with a heavy user's list: what its first drawing makes is bounded.
import { afterEach, describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { isReactive } from 'vue'
import { mountKit } from '@/core/components/testing/mountKit.js'

vi.setConfig({ testTimeout: 60000 })

const records = (n, status) =>
  Array.from({ length: n }, (_, i) => ({
    id: `${status}-${i + 1}`,
    name: `纪念日 ${i + 1}`,
    category: 'BIRTHDAY',
    dateType: 'SOLAR',
    repeatType: 'YEARLY',
    status,
    targetDate: '2000-03-01',
    daysUntil: 10 + i,
    anniversaryCount: 26,
  }))
vi.mock('@/core/api', () => {
  const api = {
    listUpcoming: async () => ({ data: records(300, 'ACTIVE') }),
    listArchived: async () => ({ data: records(5, 'ARCHIVED') }),
  }
  return { apiOf: () => api }
})
vi.mock('vue-router', () => ({ useRoute: () => ({ query: {} }) }))
// the month grid draws the list it is given; here it only holds it
vi.mock('./monthCalendar.vue', () => ({
  default: { name: 'MonthCalendar', props: { list: Array }, render: () => null },
}))

const List = (await import('./list.vue')).default
const AnniversaryCard = (await import('./AnniversaryCard.vue')).default

afterEach(() => {
  document.body.innerHTML = ''
})

describe("a heavy user's anniversaries", () => {
  test('the answers are held as they came, not made reactive record by record', async () => {
    const w = mountKit(List, { attachTo: document.body })
    await flushPromises()
    const cards = w.findAllComponents(AnniversaryCard)
    expect(cards.length).toBeGreaterThan(0)
    expect(isReactive(cards[0].props('item'))).toBe(false)
    const list = w.findComponent({ name: 'MonthCalendar' }).props('list')
    expect(list).toHaveLength(300)
    expect(isReactive(list[0])).toBe(false)
    w.unmount()
  })

  test('no card makes its menu until its ⋯ is clicked; the one clicked opens with its commands', async () => {
    const w = mountKit(List, { attachTo: document.body })
    await flushPromises()
    const cards = w.findAllComponents(AnniversaryCard)
    expect(cards.length).toBeGreaterThan(1)
    expect(w.findAll('.anniversary-card__menu')).toHaveLength(cards.length)
    expect(w.findAllComponents({ name: 'ElDropdown' })).toHaveLength(0)

    await cards[1].find('.anniversary-card__menu').trigger('click')
    await flushPromises()
    expect(w.findAllComponents({ name: 'ElDropdown' })).toHaveLength(1)
    await vi.waitFor(() =>
      expect(
        [...document.querySelectorAll('.anniversary-card__menu-list li')].map((li) => li.textContent.trim()),
      ).toEqual(['编辑', '归档', '删除']),
    )
    // a click on the menu leaves the selection as it was
    expect(w.findAll('.anniversary-card.is-selected')).toHaveLength(0)
    w.unmount()
  })
})
