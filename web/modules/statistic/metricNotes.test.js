import { describe, expect, it } from 'vitest'
import { METRIC_NOTES, getMetricNote } from './metricNotes.js'

describe('metric notes', () => {
  it.each([
    ['an empty note gives the default', { taskCount: '' }, 'taskCount', METRIC_NOTES.taskCount],
    ['a note of the service wins', { taskCount: '自定义' }, 'taskCount', '自定义'],
    ['no notes give the default', null, 'topTasks', METRIC_NOTES.topTasks],
    ['a key outside the table without notes is empty', undefined, 'other', ''],
    ['notes that are not an object give the default', 'x', 'actualDuration', METRIC_NOTES.actualDuration],
  ])('%s', (_n, notes, key, text) => {
    expect(getMetricNote(notes, key)).toBe(text)
  })
})
