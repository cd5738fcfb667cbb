// A task's attachments: what the forms, the detail dialog and the detail panel all upload to.
export const TASK_ATTACHMENT = Object.freeze({
  entityType: 'task',
  moduleCode: 'personaltask',
  maxFiles: 5,
  maxFileMb: 20,
  // one file at a time: a task has only a few files and a slow line shows one clear progress
  uploaderOptions: Object.freeze({ simultaneousUploads: 1 }),
})
