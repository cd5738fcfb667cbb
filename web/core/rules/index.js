export * from './reminders.js'
export * from './targets.js'
export * from './entry-style.js'
export * from './extra-info.js'
