// Widgets of other modules that the Pomodoro page embeds: the task picker, the category select and
// the dictation button (taken, with their stand-ins, from the time-log forms' own list) and the
// add-log form.
export { TaskCategorySelect, TaskReference, VoiceDictationButton } from '@/modules/tasklog/components/neighbours.js'
export { default as TaskLogAdd } from '@/modules/tasklog/view/taskLog/add.vue'
