// The demo data set of `make run`'s first start (not seeded in tests).
import { demoRecords } from '../data/demo-records.mjs'
import { demoAnniversaries, demoHolidays } from '../data/demo-calendar.mjs'
import { TASK, TASK_CATEGORY, TASK_LOG, TASK_REMINDER } from './01-personal-records.mjs'

export default function register(service) {
  service.onDemo(() => {
    const { categories, tasks, reminders, logs } = demoRecords(service.clock.now())
    service.store.seed(TASK_CATEGORY, categories)
    service.store.seed(TASK, tasks)
    service.store.seed(TASK_REMINDER, reminders)
    service.store.seed(TASK_LOG, logs)
    service.store.seed('/anniversary/anniversary/', demoAnniversaries())
    // The holiday calendar is shared; entries an administrator already made are kept.
    const entered = new Set(service.store.all('/system/holiday/').map((row) => row.holidayDate))
    service.store.seed(
      '/system/holiday/',
      demoHolidays().filter((row) => !entered.has(row.holidayDate)),
    )
  })
}
