import { afterEach, describe, expect, test, vi } from 'vitest'
import { nextTick, ref } from 'vue'
import { mount } from '@vue/test-utils'
import ElementPlus, { ElTooltip } from 'element-plus'
import HabitCard from './HabitCard.vue'
import { CARD_LAYOUT } from './cardLayout.js'

const HABIT = {
  id: 'h1',
  name: '读书',
  habitDirection: 'POSITIVE',
  goalPeriod: 'DAILY',
  goalUnit: '次',
  goalTotal: 2,
  goalPerCheckin: 1,
}
let wrapper
afterEach(() => {
  wrapper?.unmount()
  document.body.innerHTML = ''
})

const mountCard = (layout) =>
  (wrapper = mount(HabitCard, {
    props: { habit: HABIT, status: { totalAmountToday: 0 } },
    attachTo: document.body,
    global: { plugins: [ElementPlus], provide: { [CARD_LAYOUT]: layout } },
  }))

const tooltipOpen = () => wrapper.find('.habit-check').attributes('aria-describedby') !== undefined

describe('a habit card when the cards move on the page', () => {
  test('its open tooltip goes', async () => {
    const layout = ref('todo:h1,h2')
    mountCard(layout)
    // made when the pointer first reaches the button, and opened by that same visit
    expect(wrapper.findComponent(ElTooltip).exists()).toBe(false)
    await wrapper.find('.habit-check').trigger('mouseenter')
    await vi.waitFor(() => expect(tooltipOpen()).toBe(true))
    expect(document.querySelector('.habit-check__tip')?.textContent).toContain('今日已完成 0 / 目标 2 次')
    layout.value = 'todo:h2|completed:h1'
    await vi.waitFor(() => expect(tooltipOpen()).toBe(false))
  })

  test('it is not drawn again when nothing of its own changed', async () => {
    const layout = ref('todo:h1,h2')
    mountCard(layout)
    const card = wrapper.findComponent(HabitCard).vm.$
    const drawn = card.subTree
    layout.value = 'todo:h2|completed:h1'
    await nextTick()
    expect(card.subTree).toBe(drawn)
    // while a change of its own draws it again
    await wrapper.setProps({ status: { checked: true, goalCompleted: true, totalAmountToday: 2 } })
    expect(card.subTree).not.toBe(drawn)
    expect(wrapper.find('.habit-check__text').text()).toBe('✓')
  })
})
