import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, onMounted, ref } from 'vue'
import { mount } from '@vue/test-utils'
import PaneSeparator from '../PaneSeparator.vue'
import { useLeftPanel } from './useLeftPanel.js'
import { LEFT_PANEL_STORAGE_KEY } from '../taskCalendarRules.js'

// The calendar page's content is 1200 px wide (the panel may take 220–600 px); the panel is drawn
// 300 px wide until a width is chosen.
const Harness = defineComponent({
  setup() {
    const contentRef = ref(null)
    const calendarBox = ref(null)
    const panel = useLeftPanel({ calendar: () => ({ updateSize() {} }), contentRef, calendarBox, listCount: () => 1 })
    onMounted(panel.restoreWidth)
    return () =>
      h('div', { ref: contentRef, 'data-width': '1200' }, [
        h('div', { class: 'panel', 'data-width': '300', style: panel.panelStyle.value }),
        h(PaneSeparator, {
          label: '调整左侧面板',
          hint: '拖拽调整宽度，双击复位',
          now: panel.panelWidth.value ?? undefined,
          min: 220,
          max: Math.round(panel.panelMax.value),
          ...Object.fromEntries(
            Object.entries(panel.separatorEvents).map(([name, fn]) => [
              `on${name[0].toUpperCase()}${name.slice(1)}`,
              fn,
            ]),
          ),
        }),
        h('div', { ref: calendarBox }),
      ])
  },
})

beforeEach(() => {
  localStorage.clear()
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function () {
    return { width: Number(this.dataset.width ?? 0), top: 0 }
  })
})
afterEach(() => vi.restoreAllMocks())

const shown = (wrapper) => wrapper.find('.panel').attributes('style')

describe('the task calendar left panel bar', () => {
  it('steps from the drawn width with the arrow keys, stores it, and a double click goes back to the default', async () => {
    const wrapper = mount(Harness)
    const bar = wrapper.find('[role="separator"]')
    await bar.trigger('keydown', { key: 'ArrowRight' })
    expect(shown(wrapper)).toContain('width: 316px')
    expect(bar.attributes('aria-valuenow')).toBe('316')
    expect(localStorage.getItem(LEFT_PANEL_STORAGE_KEY)).toBe('316')
    await bar.trigger('keydown', { key: 'Enter' })
    expect(localStorage.getItem(LEFT_PANEL_STORAGE_KEY)).toBe('316')
    await bar.trigger('dblclick')
    expect(shown(wrapper)).toContain('width: 16.667%')
    expect(localStorage.getItem(LEFT_PANEL_STORAGE_KEY)).toBeNull()
  })

  it('follows a drag past 3 px within its bounds and stores the width where it is let go', async () => {
    const wrapper = mount(Harness)
    const bar = wrapper.find('[role="separator"]')
    await bar.trigger('pointerdown', { button: 0, clientX: 100 })
    await bar.trigger('pointermove', { clientX: 102 })
    expect(shown(wrapper)).toContain('width: 16.667%')
    await bar.trigger('pointermove', { clientX: 150 })
    expect(shown(wrapper)).toContain('width: 350px')
    await bar.trigger('pointermove', { clientX: 900 })
    expect(shown(wrapper)).toContain('width: 600px')
    expect(localStorage.getItem(LEFT_PANEL_STORAGE_KEY)).toBeNull()
    await bar.trigger('pointerup')
    expect(localStorage.getItem(LEFT_PANEL_STORAGE_KEY)).toBe('600')
  })
})
