import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import { mount } from '@vue/test-utils'
import { ElConfigProvider, ElMessage } from 'element-plus'
import { SERVICE_MESSAGE_HOLD_MS, showToast } from './toast.js'
import { requestSent, requestSettled, startAction } from './actions.js'

// The application's provider allows one toast at a time; a toast stays 3 seconds.
const Provider = defineComponent({ render: () => h(ElConfigProvider, { message: { max: 1 } }, () => h('div')) })
const shown = () =>
  Array.from(document.querySelectorAll('.el-message'))
    .filter((el) => el.style.display !== 'none' && !el.className.includes('leave'))
    .map((el) => el.textContent.trim())

const FROM_SERVICE = { fromService: true }
const STEPS = { action: startAction, sent: requestSent, answered: requestSettled }

// Runs `steps` ([at ms, type, text, options]; the type 'action' starts a new action, 'sent' and
// 'answered' send and answer a request) and reads what is on screen at each of `looks` ([at ms, texts]);
// steps of the same moment run in one go, as one burst.
async function play(steps, looks) {
  const events = [
    ...steps.map(([at, type, text, options]) => ({
      at,
      run: () => (STEPS[type] ?? (() => showToast(type, text, options)))(),
    })),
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
    startAction()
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
      'a later success replaces a failure at once',
      [
        [0, 'error', '保存失败'],
        [500, 'success', '已完成'],
      ],
      [
        [600, ['已完成']],
        [3_600, []],
      ],
    ],
    [
      'a later message replaces a warning at once',
      [
        [0, 'warning', '两次密码不一致'],
        [100, 'success', '注册成功'],
      ],
      [
        [200, ['注册成功']],
        [3_200, []],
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
      'the same message twice in a burst behind a failure follows it once',
      [
        [0, 'error', '失败'],
        [0, 'success', '好'],
        [0, 'success', '好'],
      ],
      [
        [10, ['失败']],
        [3_100, ['好']],
        [6_200, []],
      ],
    ],
    [
      'the same text while it shows is not shown again, whatever its type',
      [
        [0, 'success', '保存成功'],
        [1_000, 'info', '保存成功'],
      ],
      [
        [1_100, ['保存成功']],
        [3_100, []],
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
        [400, 'action'],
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
    [
      "the service's message of a change shows after its hold when the page says nothing",
      [[0, 'info', '操作成功', FROM_SERVICE]],
      [
        [SERVICE_MESSAGE_HOLD_MS - 50, []],
        [SERVICE_MESSAGE_HOLD_MS + 50, ['操作成功']],
        [SERVICE_MESSAGE_HOLD_MS + 3_100, []],
      ],
    ],
    [
      "the page's own text of the action replaces the service's message",
      [
        [0, 'info', '操作成功', FROM_SERVICE],
        [100, 'success', '已顺延 3 条任务到今天'],
      ],
      [
        [200, ['已顺延 3 条任务到今天']],
        [SERVICE_MESSAGE_HOLD_MS + 100, ['已顺延 3 条任务到今天']],
        [3_200, []],
      ],
    ],
    [
      "the service's and the page's same text show once",
      [
        [0, 'info', '保存成功', FROM_SERVICE],
        [50, 'success', '保存成功'],
      ],
      [
        [100, ['保存成功']],
        [3_100, []],
        [3_500, []],
      ],
    ],
    [
      "the service's message waits while the action's requests run, and the page's text after them replaces it",
      [
        [0, 'sent'],
        [10, 'info', '操作成功', FROM_SERVICE],
        [20, 'sent'],
        [800, 'answered'],
        [810, 'answered'],
        [810, 'success', '已顺延 3 条任务到今天'],
      ],
      [
        [700, []],
        [900, ['已顺延 3 条任务到今天']],
        [810 + SERVICE_MESSAGE_HOLD_MS + 100, ['已顺延 3 条任务到今天']],
      ],
    ],
    [
      "a service's message after the page spoke of the same action says nothing more",
      [
        [0, 'success', '已顺延 3 条任务到今天'],
        [500, 'info', '操作成功', FROM_SERVICE],
      ],
      [
        [600, ['已顺延 3 条任务到今天']],
        [500 + SERVICE_MESSAGE_HOLD_MS + 50, ['已顺延 3 条任务到今天']],
      ],
    ],
    [
      "a service's message of a new action shows after the page spoke of the one before",
      [
        [0, 'success', '已保存'],
        [400, 'action'],
        [500, 'info', '已同步', FROM_SERVICE],
      ],
      [
        [600, ['已保存']],
        [500 + SERVICE_MESSAGE_HOLD_MS + 50, ['已同步']],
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

describe('one failure per action, whatever failed', () => {
  let wrapper
  beforeEach(() => {
    vi.useFakeTimers()
    startAction()
    wrapper = mount(Provider, { attachTo: document.body })
  })
  afterEach(async () => {
    await vi.advanceTimersByTimeAsync(60_000)
    ElMessage.closeAll()
    await vi.advanceTimersByTimeAsync(1_000)
    wrapper.unmount()
    vi.useRealTimers()
  })

  // every toast shown over the action, in order: a later one would replace an earlier on screen
  async function allShown(run) {
    const texts = []
    const observer = new MutationObserver(() => {
      for (const text of shown()) if (texts.at(-1) !== text) texts.push(text)
    })
    observer.observe(document.body, { childList: true, subtree: true })
    await run()
    await vi.advanceTimersByTimeAsync(10_000)
    observer.disconnect()
    return texts
  }

  const CLIENT = { generic: true }
  const REASON = { reason: true }
  // [what, steps ([ms after the one before (null: in the same turn), type, text, options]), what the
  // action said]
  it.each([
    [
      "the client's text alone shows after its hold",
      [[0, 'error', '请求远程服务器失败', CLIENT]],
      ['请求远程服务器失败'],
    ],
    [
      "the page's own text in the hold replaces the client's",
      [
        [0, 'error', '服务暂时不可用', CLIENT],
        [null, 'error', '网络异常，请稍后重试，输入已保留'],
      ],
      ['网络异常，请稍后重试，输入已保留'],
    ],
    [
      "the page's text after the client's was said says nothing more",
      [
        [0, 'error', '服务器错误，请稍后重试', CLIENT],
        [3_500, 'error', '记录失败'],
      ],
      ['服务器错误，请稍后重试'],
    ],
    [
      "the client's texts of other requests after the page's failure say nothing",
      [
        [0, 'error', '加载长期任务失败'],
        [10, 'error', '服务暂时不可用', CLIENT],
        [3_500, 'error', '服务暂时不可用', CLIENT],
      ],
      ['加载长期任务失败'],
    ],
    [
      "a page's second failure of the action says nothing",
      [
        [0, 'error', '加载任务失败'],
        [3_500, 'warning', '日志数据加载失败'],
      ],
      ['加载任务失败'],
    ],
    [
      "a page's success does not silence the client's failure that follows",
      [
        [0, 'success', '已保存'],
        [100, 'error', '请求远程服务器失败', CLIENT],
      ],
      ['已保存', '请求远程服务器失败'],
    ],
    [
      "a refusal's reason is said in place of the page's own text",
      [
        [0, 'error', '【名称】不能超过 200 个字符', REASON],
        [null, 'error', '网络异常，请稍后重试'],
      ],
      ['【名称】不能超过 200 个字符'],
    ],
    [
      "a refusal's reason is said in place of the page's text that comes after it was shown",
      [
        [0, 'error', '【名称】不能超过 200 个字符', REASON],
        [500, 'error', '批量创建失败，请重试'],
      ],
      ['【名称】不能超过 200 个字符'],
    ],
    [
      "the page's text that says the reason and more takes the reason's place",
      [
        [0, 'error', '记录不存在', REASON],
        [null, 'warning', '已删除 600 项，其余 900 项未删除：记录不存在'],
      ],
      ['已删除 600 项，其余 900 项未删除：记录不存在'],
    ],
    [
      "the page's text that says the reason without its full stop takes the reason's place",
      [
        [0, 'error', '名称含有不允许的字符。', REASON],
        [null, 'error', '名称含有不允许的字符，已保留输入的内容，请重试'],
      ],
      ['名称含有不允许的字符，已保留输入的内容，请重试'],
    ],
    [
      "a refusal's reason is said in place of the client's generic text held for its turn",
      [
        [0, 'error', '服务器错误，请稍后重试', CLIENT],
        [null, 'error', '【名称】不能为空', REASON],
      ],
      ['【名称】不能为空'],
    ],
    [
      'a refusal after the page said its failure says nothing more (one failure per action)',
      [
        [0, 'error', '加载任务失败'],
        [100, 'error', '【名称】不能为空', REASON],
      ],
      ['加载任务失败'],
    ],
  ])('%s', async (_, steps, expected) => {
    const texts = await allShown(async () => {
      for (const [after, type, text, options] of steps) {
        if (after !== null) await vi.advanceTimersByTimeAsync(after)
        showToast(type, text, options)
      }
    })
    expect(texts).toEqual(expected)
  })

  it("a refusal's reason waits for the requests running, and the page's text after them says nothing", async () => {
    const texts = await allShown(async () => {
      requestSent()
      showToast('error', '【名称】不能为空', REASON)
      await vi.advanceTimersByTimeAsync(2_000)
      requestSettled()
      showToast('error', '批量创建失败，请重试')
    })
    expect(texts).toEqual(['【名称】不能为空'])
  })

  it("the client's text waits for the requests running, and the page's text after them replaces it", async () => {
    const texts = await allShown(async () => {
      requestSent()
      showToast('error', '服务暂时不可用', CLIENT)
      await vi.advanceTimersByTimeAsync(2_000)
      requestSettled()
      showToast('error', '加载长期任务失败')
    })
    expect(texts).toEqual(['加载长期任务失败'])
  })

  it('a new action may say a failure again, and plain messages are not held back', async () => {
    const texts = await allShown(async () => {
      showToast('error', '请求远程服务器失败')
      await vi.advanceTimersByTimeAsync(3_500)
      showToast('info', '已取消')
      await vi.advanceTimersByTimeAsync(3_500)
      showToast('error', '加载任务失败')
      await vi.advanceTimersByTimeAsync(3_500)
      startAction()
      showToast('error', '删除任务失败')
    })
    expect(texts).toEqual(['请求远程服务器失败', '已取消', '删除任务失败'])
  })
})
