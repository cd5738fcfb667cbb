// The shared widgets, pickers and the CRUD page kit, and one call that registers the widgets under
// their names so that generated and designed forms can name them.
import Dialog from './Dialog.vue'
import ContentWrap from './ContentWrap.vue'
import Icon from './Icon.vue'
import IconPicker from './IconPicker.vue'
import QueryText from './QueryText.vue'
import QueryButton from './QueryButton.vue'
import ListPager from './ListPager.vue'
import CollapseTab from './CollapseTab.vue'
import ColumnsController from './ColumnsController.vue'
import DictionarySelect from './DictionarySelect.vue'
import DictionaryRadioGroup from './DictionaryRadioGroup.vue'
import TreeView from './TreeView.vue'
import CrudList from './crud/CrudList.vue'
import CrudTreeList from './crud/CrudTreeList.vue'
import CrudFormDialog from './crud/CrudFormDialog.vue'
import { FIELD_WIDGETS, registerFieldWidget } from './crud/widgets.js'
import { defineAsyncComponent } from 'vue'

// The editor, the attachment family and the cron editor load with the first form that shows one
// (the editing surface alone is larger than the sign-in screen).
const lazy = (load) => defineAsyncComponent(load)
export const CORE_FORM_WIDGETS = {
  Editor: lazy(() => import('./editor/Editor.vue')),
  AttachmentUploader: lazy(() => import('./attachment/AttachmentUploader.vue')),
  AttachmentManager: lazy(() => import('./attachment/AttachmentManager.vue')),
  AttachmentViewer: lazy(() => import('./attachment/AttachmentViewer.vue')),
  AttachmentManagerAndUploader: lazy(() => import('./attachment/AttachmentManagerAndUploader.vue')),
  AttachmentList: lazy(() => import('@/modules/support/view/attachment/attachmentList.vue')),
  AttachmentListUploader: lazy(() => import('@/modules/support/view/attachment/attachmentListUploader.vue')),
  CronExpression: lazy(() => import('./cron/CronExpression.vue')),
}
// The Markdown editor is the rich-text widget of designed forms, under the one name they use.
CORE_FORM_WIDGETS.RichText = CORE_FORM_WIDGETS.Editor
for (const [name, component] of Object.entries(CORE_FORM_WIDGETS)) registerFieldWidget(name, component)
export const MarkdownPreview = lazy(() => import('./markdown/MarkdownPreview.vue'))

export * from './pickers/index.js'
export * from './crud/entity.js'
export {
  Dialog,
  ContentWrap,
  Icon,
  IconPicker,
  QueryText,
  QueryButton,
  ListPager,
  CollapseTab,
  ColumnsController,
  DictionarySelect,
  DictionaryRadioGroup,
  TreeView,
  CrudList,
  CrudTreeList,
  CrudFormDialog,
  FIELD_WIDGETS,
  registerFieldWidget,
}

/** Registers the form widgets (dictionary widgets, icon picker, pickers) and the dialog frame. */
export function installWidgets(app) {
  // eslint-disable-next-line vue/no-reserved-component-names -- generated forms name the frame so
  app.component('Dialog', Dialog)
  for (const [name, component] of Object.entries(FIELD_WIDGETS)) app.component(name, component)
}
