import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, nextTick } from 'vue'
import { mount } from '@vue/test-utils'
// Imported the way the time-log calendar imports them.
import { CalendarHoverCard, useCalendarHoverCard, holidayCalendarMark, taskStatusText } from '@/core/calendar'
import { placeHoverCard } from './useCalendarHoverCard.js'

const VIEW = { width: 1000, height: 800 }
const rect = (left, top, width = 100, height = 20) => ({ left, top, right: left + width, bottom: top + height })

describe('placeHoverCard', () => {
  it.each([
    ['right and below', rect(100, 100), { left: 208, top: 128, placement: 'bottom-right' }],
    ['left when the right overflows', rect(800, 100), { left: 492, top: 128, placement: 'bottom-left' }],
    [
      'against the right margin when neither side fits',
      rect(250, 100, 600),
      { left: 692, top: 128, placement: 'bottom-left' },
    ],
    ['above when below overflows', rect(100, 700), { left: 208, top: 492, placement: 'top-right' }],
    ['clamped to the top margin', rect(100, 150, 100, 600), { left: 208, top: 8, placement: 'top-right' }],
  ])('%s', (_name, r, expected) => {
    expect(placeHoverCard(r, { width: 300, height: 200 }, VIEW)).toEqual(expected)
  })
})

describe('useCalendarHoverCard', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => {
    vi.useRealTimers()
    document.body.innerHTML = ''
  })

  function setup(buildModel) {
    let card
    const Host = defineComponent({
      setup() {
        card = useCalendarHoverCard(buildModel)
        return () => h(CalendarHoverCard, { state: card.state, setCardEl: card.setCardEl })
      },
    })
    const wrapper = mount(Host, { attachTo: document.body })
    const el = document.createElement('div')
    document.body.appendChild(el)
    el.getBoundingClientRect = () => rect(100, 100)
    return { wrapper, card: () => card, el }
  }

  const model = {
    title: '<b>写周报</b>',
    badge: { text: '进行中', tone: 'primary' },
    rows: [{ label: '时间', value: '2024-05-01 09:00 - 10:00' }],
    detail: '第一行\n第二行',
    detailPreserveLines: true,
  }

  it('shows the model 120 ms after entering, as text, and hides on leave', async () => {
    const { card, el, wrapper } = setup(() => model)
    card().onEventMouseEnter({ event: { id: 't1' }, el })
    await vi.advanceTimersByTimeAsync(119)
    expect(document.querySelector('[role="tooltip"]')).toBeNull()
    await vi.advanceTimersByTimeAsync(1)
    await nextTick()
    const tip = document.querySelector('[role="tooltip"]')
    expect(tip.querySelector('b')).toBeNull()
    expect(tip.querySelector('.calendar-hover-card__title').textContent).toBe('<b>写周报</b>')
    expect(tip.querySelector('.calendar-hover-card__badge--primary').textContent).toBe('进行中')
    expect(tip.querySelector('dd').textContent).toBe('2024-05-01 09:00 - 10:00')
    expect(tip.querySelector('.calendar-hover-card__detail.is-pre').textContent).toBe('第一行\n第二行')
    expect(card().state.placement).toBe('bottom-right')
    card().onEventMouseLeave()
    await nextTick()
    expect(document.querySelector('[role="tooltip"]')).toBeNull()
    wrapper.unmount()
  })

  it('restarts the wait on a new enter, and a scroll or resize cancels a pending show', async () => {
    const build = vi.fn(() => model)
    const { card, el, wrapper } = setup(build)
    card().onEventMouseEnter({ event: { id: 't1' }, el })
    await vi.advanceTimersByTimeAsync(100)
    card().onEventMouseEnter({ event: { id: 't2' }, el })
    await vi.advanceTimersByTimeAsync(100)
    expect(card().state.visible).toBe(false)
    await vi.advanceTimersByTimeAsync(20)
    expect(card().state.visible).toBe(true)
    expect(build).toHaveBeenLastCalledWith({ id: 't2' }, expect.anything())

    card().onEventMouseEnter({ event: { id: 't3' }, el })
    window.dispatchEvent(new Event('scroll'))
    await vi.advanceTimersByTimeAsync(200)
    expect(card().state.visible).toBe(false)

    card().onEventMouseEnter({ event: { id: 't4' }, el })
    window.dispatchEvent(new Event('resize'))
    await vi.advanceTimersByTimeAsync(200)
    expect(card().state.visible).toBe(false)
    wrapper.unmount()
  })

  it('shows no card for an entry without a model (an anniversary) and hides a shown one', async () => {
    const { card, el, wrapper } = setup((event) => (event.id === 'a1#2025-10-06' ? null : model))
    card().onEventMouseEnter({ event: { id: 't1' }, el })
    await vi.advanceTimersByTimeAsync(120)
    expect(card().state.visible).toBe(true)
    card().onEventMouseEnter({ event: { id: 'a1#2025-10-06' }, el })
    expect(card().state.visible).toBe(false)
    await vi.advanceTimersByTimeAsync(200)
    expect(card().state.visible).toBe(false)
    wrapper.unmount()
  })

  it('exports the shared pieces under their names', () => {
    expect(typeof holidayCalendarMark.markHolidayBadges).toBe('function')
    expect(typeof holidayCalendarMark.splitHolidayRange).toBe('function')
    expect(taskStatusText.formatLogTimeRange('2024-05-01 09:00', '2024-05-01 10:00', false)).toBe(
      '2024-05-01 09:00 - 10:00',
    )
    expect(Object.keys(useCalendarHoverCard(() => null))).toEqual(
      expect.arrayContaining(['state', 'setCardEl', 'onEventMouseEnter', 'onEventMouseLeave', 'hideNow']),
    )
  })
})
