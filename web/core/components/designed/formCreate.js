// The form library of designed forms. The page application imports the component library's
// components one by one rather than registering them all, so the library is handed the ones its
// rules name ("el-form", "el-input", …); the shared widgets are registered under their own names
// so that a designed rule list can name them ("DictionarySelect", "OrganizationSingleSelect", …).
import formCreate from '@form-create/element-ui'
import {
  ElAutocomplete,
  ElButton,
  ElCascader,
  ElCheckbox,
  ElCheckboxButton,
  ElCheckboxGroup,
  ElCol,
  ElColorPicker,
  ElDatePicker,
  ElDialog,
  ElForm,
  ElFormItem,
  ElIcon,
  ElImage,
  ElInput,
  ElInputNumber,
  ElOption,
  ElOptionGroup,
  ElPopover,
  ElProgress,
  ElRadio,
  ElRadioButton,
  ElRadioGroup,
  ElRate,
  ElRow,
  ElSelect,
  ElSlider,
  ElSwitch,
  ElTimePicker,
  ElTimeSelect,
  ElTooltip,
  ElTransfer,
  ElTree,
  ElTreeSelect,
  ElUpload,
} from 'element-plus'
import { FIELD_WIDGETS } from '../crud/widgets.js'

const LIBRARY = {
  'el-autocomplete': ElAutocomplete,
  'el-button': ElButton,
  'el-cascader': ElCascader,
  'el-checkbox': ElCheckbox,
  'el-checkbox-button': ElCheckboxButton,
  'el-checkbox-group': ElCheckboxGroup,
  'el-col': ElCol,
  'el-color-picker': ElColorPicker,
  'el-colorPicker': ElColorPicker,
  'el-date-picker': ElDatePicker,
  'el-dialog': ElDialog,
  'el-form': ElForm,
  'el-form-item': ElFormItem,
  'el-icon': ElIcon,
  'el-image': ElImage,
  'el-input': ElInput,
  'el-input-number': ElInputNumber,
  'el-option': ElOption,
  'el-option-group': ElOptionGroup,
  'el-popover': ElPopover,
  'el-progress': ElProgress,
  'el-radio': ElRadio,
  'el-radio-button': ElRadioButton,
  'el-radio-group': ElRadioGroup,
  'el-rate': ElRate,
  'el-row': ElRow,
  'el-select': ElSelect,
  'el-slider': ElSlider,
  'el-switch': ElSwitch,
  'el-time-picker': ElTimePicker,
  'el-time-select': ElTimeSelect,
  'el-tooltip': ElTooltip,
  'el-transfer': ElTransfer,
  'el-tree': ElTree,
  'el-tree-select': ElTreeSelect,
  'el-upload': ElUpload,
}
/**
 * Registers the component library's widgets and the shared ones on a form-library instance, and
 * makes the instance read rule texts as plain JSON: its own reader turns texts that look like code
 * into functions (pasted rules, previews, imported designs).
 */
export function registerFormWidgets(factory) {
  for (const [name, component] of Object.entries({ ...LIBRARY, ...FIELD_WIDGETS })) factory.component(name, component)
  factory.parseJson = (text) => JSON.parse(text)
}
registerFormWidgets(formCreate)

/** The renderer component of designed forms. */
export const DesignedFormRenderer = formCreate.$form()

/** Form options of designed dialogs: labels on the right, 120px, the library's own buttons hidden. */
export const DESIGNED_FORM_OPTIONS = Object.freeze({
  form: { labelPosition: 'right', size: 'default', labelWidth: '120px' },
  submitBtn: false,
  resetBtn: false,
})
