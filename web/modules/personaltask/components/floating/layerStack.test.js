import { afterEach, describe, expect, test } from 'vitest'
import { layerClosedByEscape, layersClosedByClick, placeFloatingLayer, pushLayer } from './layerStack.js'

const VIEW = { width: 1280, height: 768 }
const row = (left, top, width = 300, height = 28) => ({ left, top, width, bottom: top + height })

describe('floating layer placement', () => {
  test.each([
    [
      'below a row near the top, as wide as the row',
      { anchor: row(400, 100), height: 300, viewport: VIEW },
      { left: 400, top: 136, width: 300, maxHeight: 744 },
    ],
    [
      'above a row 100 px over the bottom when 300 px tall content would not fit',
      { anchor: row(400, 640), height: 300, viewport: VIEW },
      { left: 400, top: 332, width: 300, maxHeight: 744 },
    ],
    [
      'pinned at 12 when neither below nor above fits',
      { anchor: row(400, 300), height: 700, viewport: VIEW },
      { left: 400, top: 12, width: 300, maxHeight: 744 },
    ],
    [
      'a narrow anchor widens to 280',
      { anchor: row(10, 100, 120), height: 100, viewport: VIEW },
      { left: 12, top: 136, width: 280, maxHeight: 744 },
    ],
    [
      'no anchor width: the width prop',
      { anchor: { left: 1200, top: 50, bottom: 70, width: 0 }, width: 336, height: 100, viewport: VIEW },
      { left: 932, top: 78, width: 336, maxHeight: 744 },
    ],
    [
      'a too small width prop is raised to 280',
      { anchor: { left: 50, top: 0, bottom: 0 }, width: 100, height: 100, viewport: VIEW },
      { left: 50, top: 8, width: 280, maxHeight: 744 },
    ],
    [
      'a narrow window caps the width at window − 24',
      { anchor: row(0, 0, 500), height: 100, viewport: { width: 400, height: 600 } },
      { left: 12, top: 36, width: 376, maxHeight: 576 },
    ],
    [
      'unknown window size counts as 1024 × 768, unmeasured height as 480',
      { anchor: row(900, 200), viewport: null },
      { left: 712, top: 236, width: 300, maxHeight: 744 },
    ],
  ])('%s', (_name, input, expected) => {
    expect(placeFloatingLayer(input)).toEqual(expected)
  })
})

describe('which layers close', () => {
  const stack = ['recurrence', 'datePicker']
  test.each([
    ['outside every layer: all', -1, false, ['recurrence', 'datePicker']],
    ['inside the later layer: none (the earlier one stays)', 1, false, []],
    ['inside the earlier layer: the later one', 0, false, ['datePicker']],
    ['inside a pop-up of the component library: none', -1, true, []],
  ])('click %s', (_name, inside, exempt, expected) => {
    expect(layersClosedByClick(stack, inside, exempt)).toEqual(expected)
  })

  test('Escape closes only the newest layer', () => {
    expect(layerClosedByEscape(stack)).toBe('datePicker')
    expect(layerClosedByEscape([])).toBeNull()
  })
})

describe('the page stack', () => {
  const pops = []
  afterEach(() => pops.splice(0).forEach((pop) => pop()))

  function open(name, closed) {
    const el = document.createElement('div')
    el.dataset.name = name
    document.body.appendChild(el)
    const entry = { element: () => el, close: () => closed.push(name) }
    pops.push(pushLayer(entry))
    return el
  }

  test('two layers: Escape closes the later one only, a click inside it closes neither, a click outside both', () => {
    const closed = []
    open('recurrence', closed)
    const later = open('datePicker', closed)
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))
    expect(closed).toEqual(['datePicker'])
    closed.length = 0
    later.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))
    expect(closed).toEqual([])
    const popper = document.createElement('div')
    popper.className = 'el-select-dropdown el-popper'
    document.body.appendChild(popper)
    popper.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))
    expect(closed).toEqual([])
    document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))
    expect(closed).toEqual(['datePicker', 'recurrence'])
  })

  test('Escape in an open select inside the layer is left to the select', () => {
    const closed = []
    const el = open('recurrence', closed)
    const select = document.createElement('input')
    select.setAttribute('aria-expanded', 'true')
    el.appendChild(select)
    select.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))
    expect(closed).toEqual([])
    select.setAttribute('aria-expanded', 'false')
    select.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))
    expect(closed).toEqual(['recurrence'])
  })

  test('a removed layer no longer reacts', () => {
    const closed = []
    open('only', closed)
    pops.pop()()
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))
    expect(closed).toEqual([])
  })
})
