export { default as CronExpression } from './CronExpression.vue'
export { default as CronFieldEditor } from './CronFieldEditor.vue'
export * from './cronParts.js'
