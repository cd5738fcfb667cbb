// The API objects the goal pages use: goals, the tasks that join or leave one, and the hours
// invested this week.
import { goal, statisticTaskLog, task } from '@/core/api'

export const goalApi = goal
export const goalTaskApi = task
export const goalInvestmentApi = statisticTaskLog
