// Components of neighbouring modules that the time-log forms embed. The dictation button belongs
// to the voice module, which is not part of every build yet: until it is, the forms show no button.
import { defineAsyncComponent, defineComponent, h } from 'vue'

export { default as TaskReference } from '@/modules/personaltask/view/task/reference.vue'
export { default as TaskCategorySelect } from '@/modules/mconfig/view/taskCategory/select.vue'
export { default as AttachmentListUploader } from '@/modules/support/view/attachment/attachmentListUploader.vue'

const voiceModules = import.meta.glob(['../../voicetask/view/voiceDictationButton.vue', '../../voicetask/view/voiceDictationButton/index.vue'])
const voicePath = Object.keys(voiceModules)[0]

export const VoiceDictationButton = voicePath
  ? defineAsyncComponent(voiceModules[voicePath])
  : defineComponent({ name: 'VoiceDictationAbsent', render: () => h('span', { class: 'voice-dictation-absent' }) })
