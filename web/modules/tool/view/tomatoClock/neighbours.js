// Widgets of other modules that the Pomodoro page embeds: the task picker, the category select and
// the dictation button (taken, with their stand-ins, from the time-log forms' own list) and the
// add-log form (its code loaded when the form is first asked for).
export { TaskCategorySelect, TaskReference, VoiceDictationButton } from '@/modules/tasklog/components/neighbours.js'
export const loadTaskLogAdd = () => import('@/modules/tasklog/view/taskLog/add.vue')
