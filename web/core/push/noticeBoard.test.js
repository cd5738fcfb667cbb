import { describe, expect, it } from 'vitest'
import { createNoticeBoard, moreMessagesText, shownText, ELLIPSIS } from './noticeBoard.js'

describe('shownText', () => {
  const long = 'x'.repeat(1_048_576)
  it.each([
    ['a short text as it is', '写周报', 10, '写周报'],
    ['exactly the bound as it is', 'abcde', 5, 'abcde'],
    ['one over the bound cut with an ellipsis', 'abcdef', 5, `abcd${ELLIPSIS}`],
    ['a megabyte cut to the bound', long, 100, `${'x'.repeat(99)}${ELLIPSIS}`],
    ['a pair of surrogates never split', `abc😀def`, 5, `abc${ELLIPSIS}`],
    ['nothing as empty text', undefined, 5, ''],
    ['a number as its text', 12345678, 5, `1234${ELLIPSIS}`],
  ])('%s', (_, text, max, shown) => {
    expect(shownText(text, max)).toBe(shown)
    expect(shownText(text, max).length).toBeLessThanOrEqual(max)
  })
})

// A board over recorders: the notices it opens, and the closers and counters it is handed.
function recordedBoard(max) {
  const notices = []
  const board = createNoticeBoard({
    max,
    open: (title, onClose) => notices.push({ title, close: onClose }),
    openSummary(count, onClose) {
      const summary = { summary: count, close: onClose }
      notices.push(summary)
      return { setCount: (n) => (summary.summary = n) }
    },
  })
  const view = () => notices.filter((n) => !n.closed).map((n) => n.title ?? `+${n.summary}`)
  const close = (i) => {
    notices[i].closed = true
    notices[i].close()
    notices[i].close() // a second close report changes nothing
  }
  return { board, view, close }
}

describe('createNoticeBoard', () => {
  it('opens a few notices, then counts every further message on one notice', () => {
    const { board, view } = recordedBoard(3)
    for (let i = 1; i <= 1000; i += 1) board.add(`m${i}`)
    expect(view()).toEqual(['m1', 'm2', 'm3', '+997'])
  })

  it('keeps counting on the summary while it is open, and starts a new one after it closed', () => {
    const { board, view, close } = recordedBoard(2)
    ;['a', 'b', 'c', 'd'].forEach((t) => board.add(t))
    close(0) // a notice of its own closes: the summary still counts what follows, in order
    board.add('e')
    expect(view()).toEqual(['b', '+3'])
    close(2) // the summary closes
    board.add('f') // a place is free
    board.add('g') // full again: a new summary from one
    expect(view()).toEqual(['b', 'f', '+1'])
  })

  it('a notice that could not open leaves its place free', () => {
    let fail = true
    const opened = []
    const board = createNoticeBoard({
      max: 1,
      open: (title) => {
        if (fail) throw new Error('no document')
        opened.push(title)
      },
      openSummary: () => ({ setCount() {} }),
    })
    expect(() => board.add('a')).toThrow('no document')
    fail = false
    board.add('b')
    expect(opened).toEqual(['b'])
  })

  it('names the count', () => {
    expect(moreMessagesText(997)).toBe('另有 997 条新消息，请在消息列表中查看')
  })
})
