// The API objects the review pages use: reviews, and the tasks, habits and daily notes they link to.
import { habit, review, task } from '@/core/api'
import { noteApi } from '../dailynote/noteApi.js'

export const reviewApi = review
export const reviewTaskApi = task
export const reviewHabitApi = habit
export const reviewNoteApi = noteApi
