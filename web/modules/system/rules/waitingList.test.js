import { describe, expect, test } from 'vitest'
import { addMany, addOne, removeOne, tagText, waitingIds } from './waitingList.js'

const ann = { id: 'u1', name: '安', account: 'ann', email: 'x' }
const bo = { id: 'u2', name: '博', account: 'bo' }
const cy = { id: 'u3', name: '晨', account: 'cy' }

describe('member waiting list', () => {
  test.each([
    ['joins an empty list', [], ann, ['u1'], true],
    ['joins after the others', [{ id: 'u2' }], ann, ['u2', 'u1'], true],
    ['a user already waiting is refused', [{ id: 'u1' }, { id: 'u2' }], ann, ['u1', 'u2'], false],
  ])('one user: %s', (_name, waiting, user, ids, added) => {
    const out = addOne(waiting, user)
    expect(waitingIds(out.list)).toEqual(ids)
    expect(out.added).toBe(added)
  })

  test('keeps only what a tag shows', () => {
    expect(addOne([], ann).list).toEqual([{ id: 'u1', name: '安', account: 'ann' }])
    expect(tagText(ann)).toBe('安 ann')
  })

  test.each([
    ['ticked rows join in table order', [], [cy, ann], [ann, bo, cy], ['u1', 'u3']],
    ['users already waiting are skipped silently', [{ id: 'u3' }], [cy, ann, bo], [ann, bo, cy], ['u3', 'u1', 'u2']],
    ['a ticked user off the page still joins, after the visible ones', [], [cy, ann], [ann], ['u1', 'u3']],
    ['nothing ticked adds nothing', [{ id: 'u2' }], [], [ann, bo], ['u2']],
  ])('many users: %s', (_name, waiting, ticked, rows, ids) => {
    expect(waitingIds(addMany(waiting, ticked, rows))).toEqual(ids)
  })

  test('removing drops that user only', () => {
    expect(waitingIds(removeOne([{ id: 'u1' }, { id: 'u2' }], 'u1'))).toEqual(['u2'])
    expect(waitingIds(removeOne([{ id: 'u1' }], 'u9'))).toEqual(['u1'])
  })
})
