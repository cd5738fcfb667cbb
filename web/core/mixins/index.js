export { CANCEL_REASONS, emitSafely, notifyIfCanceled, runHookSafely } from './hooks.js'
export { listMixin, pagingOps, tableKeyFor } from './listMixin.js'
export { treeMixin, treeListMixin } from './treeMixin.js'
export {
  addMixin,
  modifyMixin,
  viewMixin,
  modifyForAdvanceConfigMixin,
  requiredRule,
  substitutePlaceholders,
} from './dialogMixins.js'
export {
  referenceMixin,
  treeReferenceMixin,
  treeMultipleSelectMixin,
  treeMultipleDirectReferenceMixin,
  treeListReferenceMixin,
} from './referenceMixin.js'
export * from './listQuery.js'
