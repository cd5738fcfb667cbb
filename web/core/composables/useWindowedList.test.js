import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick, ref } from 'vue'
import { sliceGroups, useWindowedList } from './useWindowedList.js'
import { fakeIntersection } from './testing/fakeIntersection.js'

// The composable's IntersectionObserver is the last one made; `near` says which markers lie within
// the margin below the window.
const { near, observers, FakeObserver, reset } = fakeIntersection()
const observer = () => observers.at(-1)
const settle = async () => {
  for (let i = 0; i < 20; i++) await nextTick()
}

beforeEach(() => {
  reset()
  vi.stubGlobal('IntersectionObserver', FakeObserver)
})
afterEach(() => vi.unstubAllGlobals())

describe('useWindowedList', () => {
  it('draws one chunk, then another each time the marker comes near, up to the last record', async () => {
    const records = ref(Array.from({ length: 120 }, (_, i) => i))
    const w = useWindowedList(() => records.value.length, { chunk: 50 })
    const marker = {}
    w.watchMarker(marker)
    await settle()
    expect(w.slice(records.value)).toHaveLength(50)
    expect(w.left.value).toBe(70)

    near.add(marker)
    observer().report()
    await settle()
    // the marker stays near after each chunk (a short list): chunks follow until none is left
    expect(w.slice(records.value)).toHaveLength(120)
    expect(w.left.value).toBe(0)
  })

  it('stops drawing once the marker is past the window again', async () => {
    const w = useWindowedList(500, { chunk: 50 })
    const marker = {}
    w.watchMarker(marker)
    near.add(marker)
    observer().report()
    await nextTick()
    // the chunk pushed the marker below the window's margin
    near.delete(marker)
    await settle()
    expect(w.limit.value).toBe(100)
    expect(w.left.value).toBe(400)
  })

  it('any of several markers (a board column each) draws more; a marker no longer watched does not', async () => {
    const w = useWindowedList(300, { chunk: 50 })
    const [a, b] = [{}, {}]
    const stopA = w.watchMarker(a)
    w.watchMarker(b)
    await settle()
    stopA()
    near.add(a)
    observer().report([a])
    await settle()
    expect(w.limit.value).toBe(50)
    near.add(b)
    observer().report([b])
    near.delete(b)
    await settle()
    expect(w.limit.value).toBe(100)
  })

  it('a report measured over the empty list draws nothing once the records are in', async () => {
    const records = ref([])
    const w = useWindowedList(() => records.value.length, { chunk: 24 })
    const marker = {}
    w.watchMarker(marker)
    await settle()
    // a frame measures the marker at the top of the empty page, well within the margin
    near.add(marker)
    observer().frame()
    // the records come in before that report is delivered and push the marker below the window
    records.value = Array.from({ length: 300 }, (_, i) => i)
    near.delete(marker)
    await settle()
    await new Promise((resolve) => setTimeout(resolve))
    await settle()
    expect(w.limit.value).toBe(24)
    // a short list still fills the window: its marker, near after the change, draws the next chunk
    near.add(marker)
    records.value = records.value.slice(0, 40)
    await settle()
    expect(w.limit.value).toBe(48)
  })

  it('reset goes back to one chunk; a shorter list leaves nothing', async () => {
    const records = ref(Array.from({ length: 80 }, (_, i) => i))
    const w = useWindowedList(() => records.value.length, { chunk: 50 })
    w.limit.value = 100
    expect(w.slice(records.value)).toBe(records.value)
    w.reset()
    expect(w.slice(records.value)).toHaveLength(50)
    records.value = records.value.slice(0, 30)
    expect(w.left.value).toBe(0)
  })
})

describe('sliceGroups', () => {
  const groups = [
    { key: 'a', items: [1, 2, 3] },
    { key: 'b', items: [4, 5] },
    { key: 'c', items: [6] },
  ]
  it.each([
    [0, []],
    [2, [{ key: 'a', items: [1, 2], total: 3 }]],
    [3, [{ key: 'a', items: [1, 2, 3], total: 3 }]],
    [
      4,
      [
        { key: 'a', items: [1, 2, 3], total: 3 },
        { key: 'b', items: [4], total: 2 },
      ],
    ],
    [
      50,
      [
        { key: 'a', items: [1, 2, 3], total: 3 },
        { key: 'b', items: [4, 5], total: 2 },
        { key: 'c', items: [6], total: 1 },
      ],
    ],
  ])('%i records drawn: the groups that hold them, each with its whole count', (limit, expected) => {
    expect(sliceGroups(groups, limit)).toEqual(expected)
  })
})
