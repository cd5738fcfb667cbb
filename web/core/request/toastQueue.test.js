import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import { mount } from '@vue/test-utils'
import { ElConfigProvider, ElMessage } from 'element-plus'
import { showToast } from './toast.js'

// The application's provider allows one toast at a time; a toast stays 3 seconds.
const Provider = defineComponent({ render: () => h(ElConfigProvider, { message: { max: 1 } }, () => h('div')) })
const shown = () =>
  Array.from(document.querySelectorAll('.el-message'))
    .filter((el) => el.style.display !== 'none' && !el.className.includes('leave'))
    .map((el) => el.textContent.trim())

// Runs `steps` ([at ms, type, text]) and reads what is on screen at each of `looks` ([at ms, texts]);
// steps of the same moment run in one go, as one burst.
async function play(steps, looks) {
  const events = [
    ...steps.map(([at, type, text]) => ({ at, run: () => showToast(type, text) })),
    ...looks.map(([at, texts]) => ({ at, look: texts })),
  ]
  events.sort((a, b) => a.at - b.at)
  let now = 0
  const seen = []
  for (const event of events) {
    if (event.at > now) await vi.advanceTimersByTimeAsync(event.at - now)
    now = event.at
    if (event.run) event.run()
    else seen.push([event.at, shown()])
  }
  return seen
}

describe('the toast queue (one toast at a time)', () => {
  let wrapper
  beforeEach(() => {
    vi.useFakeTimers()
    wrapper = mount(Provider, { attachTo: document.body })
  })
  afterEach(async () => {
    await vi.advanceTimersByTimeAsync(60_000) // let every waiting toast run out
    ElMessage.closeAll()
    await vi.advanceTimersByTimeAsync(1_000)
    wrapper.unmount()
    vi.useRealTimers()
    document.body.innerHTML = ''
  })

  it.each([
    [
      'a failure is not replaced by a later success: the success shows once the failure is done',
      [
        [0, 'error', '保存失败'],
        [500, 'success', '已完成'],
      ],
      [
        [600, ['保存失败']],
        [3_100, ['已完成']],
        [6_200, []],
      ],
    ],
    [
      'a warning holds back a later info the same way',
      [
        [0, 'warning', '请先选择'],
        [100, 'info', '已取消'],
      ],
      [
        [200, ['请先选择']],
        [3_100, ['已取消']],
      ],
    ],
    [
      'a success on screen gives way to a failure at once',
      [
        [0, 'success', '已保存'],
        [500, 'error', '刷新失败'],
      ],
      [
        [600, ['刷新失败']],
        [3_600, []],
      ],
    ],
    [
      'a success and a failure in one burst: the failure first, then the success',
      [
        [0, 'success', '已保存'],
        [0, 'error', '刷新失败'],
      ],
      [
        [10, ['刷新失败']],
        [3_100, ['已保存']],
      ],
    ],
    [
      'messages waiting behind a failure show in their order',
      [
        [0, 'error', '失败'],
        [100, 'info', '一'],
        [200, 'success', '二'],
      ],
      [
        [300, ['失败']],
        [3_100, ['一']],
        [6_200, ['二']],
      ],
    ],
    [
      'the same message while it waits is merged, not shown twice',
      [
        [0, 'error', '失败'],
        [100, 'success', '好'],
        [200, 'success', '好'],
      ],
      [
        [3_100, ['好']],
        [6_200, []],
      ],
    ],
    [
      'the same failure again while it shows is merged',
      [
        [0, 'error', '失败'],
        [1_000, 'error', '失败'],
      ],
      [
        [1_100, ['失败']],
        [3_100, []],
      ],
    ],
    [
      'a later failure replaces an earlier one',
      [
        [0, 'error', '第一'],
        [500, 'warning', '第二'],
      ],
      [[600, ['第二']]],
    ],
    [
      'plain messages replace each other',
      [
        [0, 'info', '一'],
        [500, 'success', '二'],
      ],
      [
        [600, ['二']],
        [3_600, []],
      ],
    ],
  ])('%s', async (_, steps, looks) => {
    const seen = await play(steps, looks)
    expect(seen).toEqual(looks)
  })

  it('close() takes a message away whether it shows or waits', async () => {
    const note = showToast('info', '正在更新时间...', { duration: 0 })
    await vi.advanceTimersByTimeAsync(10)
    expect(shown()).toEqual(['正在更新时间...'])
    note.close()
    await vi.advanceTimersByTimeAsync(10)
    expect(shown()).toEqual([])

    showToast('error', '失败')
    const held = showToast('success', '好')
    held.close()
    await vi.advanceTimersByTimeAsync(3_100)
    expect(shown()).toEqual([])
  })
})
