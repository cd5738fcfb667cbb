// Components of neighbouring modules that the time-log forms embed: the task picker, the category
// select, the dictation button and the attachment list. Each is taken from its module when that
// module is part of the build; until then a small stand-in keeps the forms usable.
import { defineAsyncComponent, defineComponent, h } from 'vue'
import TaskCategorySelectFallback from './fallback/TaskCategorySelect.vue'
import TaskReferenceFallback from './fallback/TaskReference.vue'

const modules = import.meta.glob([
  '../../personaltask/view/task/reference.vue',
  '../../mconfig/view/taskCategory/select.vue',
  '../../voicetask/view/voiceDictationButton.vue',
  '../../voicetask/view/voiceDictationButton/index.vue',
  '../../../core/components/**/AttachmentListUploader.vue',
])

const Nothing = defineComponent({ name: 'AbsentNeighbour', render: () => h('span', { class: 'neighbour-absent' }) })

function pick(suffixes, fallback) {
  const key = Object.keys(modules).find((path) => suffixes.some((suffix) => path.endsWith(suffix)))
  return key ? defineAsyncComponent(modules[key]) : fallback
}

export const TaskReference = pick(['/personaltask/view/task/reference.vue'], TaskReferenceFallback)
export const TaskCategorySelect = pick(['/mconfig/view/taskCategory/select.vue'], TaskCategorySelectFallback)
export const VoiceDictationButton = pick(['/voiceDictationButton.vue', '/voiceDictationButton/index.vue'], Nothing)
export const AttachmentListUploader = pick(['/AttachmentListUploader.vue'], Nothing)
