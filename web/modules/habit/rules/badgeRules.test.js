import { describe, expect, it } from 'vitest'
import {
  achievedText,
  celebrationList,
  filterBadges,
  longestStreak,
  progressText,
  rarityOf,
  wallTitle,
} from './badgeRules.js'

const badges = [
  { id: 'a', rarity: 'LEGENDARY', achieved: true },
  { id: 'b', rarity: 'EPIC', achieved: false },
  { id: 'c', rarity: 'RARE', achieved: true },
  { id: 'd', achieved: false },
  { id: 'e', rarity: 'ODD', achieved: true },
]

describe('badges', () => {
  it('a badge without (or with an unknown) rarity is common', () => {
    expect(badges.map(rarityOf)).toEqual(['LEGENDARY', 'EPIC', 'RARE', 'COMMON', 'COMMON'])
  })

  it.each([
    ['全部', ['a', 'b', 'c', 'd', 'e']],
    ['已获得', ['a', 'c', 'e']],
    ['未获得', ['b', 'd']],
    ['传说', ['a']],
    ['史诗', ['b']],
    ['稀有', ['c']],
    ['普通', ['d', 'e']],
  ])('filter %s keeps %o', (label, ids) => {
    expect(filterBadges(badges, label).map((b) => b.id)).toEqual(ids)
  })

  it.each([
    [[{ name: 'x' }, { name: 'y' }], { name: 'z' }, ['x', 'y']],
    [[], { name: 'z' }, ['z']],
    [undefined, null, []],
  ])('celebrates %o / %o as %o', (list, one, names) => {
    expect(celebrationList(list, one).map((b) => b.name)).toEqual(names)
  })

  it.each([
    [{ achieved: true, achievedTime: '2026-12-13 08:00:00' }, '2026-12-13 获得', ''],
    [{ achieved: true }, '', ''],
    [{ achieved: false, conditionValue: 7, currentProgress: 3, progressPercent: 42 }, '', '3 / 7 （42%） '],
    [{ achieved: false, conditionValue: 0 }, '', ''],
  ])('%o shows %s / %s', (badge, achieved, progress) => {
    expect(achievedText(badge)).toBe(achieved)
    expect(progressText(badge)).toBe(progress)
  })

  it('titles and the longest streak', () => {
    expect(wallTitle('h1', { honorTitle: '达人' })).toBe('该习惯荣誉墙')
    expect(wallTitle('', { honorTitle: '达人' })).toBe('达人')
    expect(wallTitle('', {})).toBe('习惯新手')
    expect(longestStreak([{ maxStreak: 3 }, { maxStreak: 9 }, {}])).toBe(9)
    expect(longestStreak([])).toBe(0)
  })
})
