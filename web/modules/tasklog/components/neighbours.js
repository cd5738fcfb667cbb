// Components of neighbouring modules that the time-log forms embed, in one place.
export { default as TaskReference } from '@/modules/personaltask/view/task/reference.vue'
export { default as TaskCategorySelect } from '@/modules/mconfig/view/taskCategory/select.vue'
export { default as AttachmentListUploader } from '@/modules/support/view/attachment/attachmentListUploader.vue'
export { default as VoiceDictationButton } from '@/modules/voicetask/view/voiceDictationButton.vue'
