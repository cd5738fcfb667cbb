// The demo data set of `make run`'s first start (not seeded in tests).
import { demoRecords } from '../data/demo-records.mjs'
import { TASK, TASK_CATEGORY, TASK_LOG, TASK_REMINDER } from './01-personal-records.mjs'

export default function register(service) {
  service.onDemo(() => {
    const { categories, tasks, reminders, logs } = demoRecords(service.clock.now())
    service.store.seed(TASK_CATEGORY, categories)
    service.store.seed(TASK, tasks)
    service.store.seed(TASK_REMINDER, reminders)
    service.store.seed(TASK_LOG, logs)
  })
}
