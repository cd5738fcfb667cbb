// The form designer as this application uses it: the component library's widgets registered by
// the names the designer draws them with, our widgets registered with both the designer and the
// renderer of designed forms (one form library), and the "自定义" menu of them.
import FcDesigner from '@form-create/designer'
import {
  ElAlert,
  ElAside,
  ElBadge,
  ElButton,
  ElCard,
  ElCascader,
  ElCheckbox,
  ElCheckboxGroup,
  ElCol,
  ElCollapse,
  ElCollapseItem,
  ElColorPicker,
  ElContainer,
  ElDatePicker,
  ElDialog,
  ElDivider,
  ElDropdown,
  ElDropdownItem,
  ElDropdownMenu,
  ElForm,
  ElFormItem,
  ElHeader,
  ElIcon,
  ElImage,
  ElInput,
  ElInputNumber,
  ElLoading,
  ElMain,
  ElMenu,
  ElMenuItem,
  ElOption,
  ElPopconfirm,
  ElPopover,
  ElRadio,
  ElRadioButton,
  ElRadioGroup,
  ElRow,
  ElScrollbar,
  ElSelect,
  ElSlider,
  ElSwitch,
  ElTabPane,
  ElTable,
  ElTableColumn,
  ElTabs,
  ElTag,
  ElText,
  ElTimePicker,
  ElTooltip,
  ElTree,
  ElTreeSelect,
  ElUpload,
} from 'element-plus'
import { FIELD_WIDGETS } from '@/core/components/crud/widgets.js'
import { registerFormWidgets } from '@/core/components/designed/formCreate.js'
import { CUSTOM_WIDGETS, customWidgetDescription } from '../../rules/designer.js'

const pascal = (name) => name.replace(/(^|-)([a-z])/g, (_, __, c) => c.toUpperCase())

// The widgets the designer draws by their registered names.
const DESIGNER_ELEMENTS = {
  'el-alert': ElAlert,
  'el-aside': ElAside,
  'el-badge': ElBadge,
  'el-button': ElButton,
  'el-card': ElCard,
  'el-cascader': ElCascader,
  'el-checkbox': ElCheckbox,
  'el-checkbox-group': ElCheckboxGroup,
  'el-col': ElCol,
  'el-collapse': ElCollapse,
  'el-collapse-item': ElCollapseItem,
  'el-color-picker': ElColorPicker,
  'el-container': ElContainer,
  'el-date-picker': ElDatePicker,
  'el-dialog': ElDialog,
  'el-divider': ElDivider,
  'el-dropdown': ElDropdown,
  'el-dropdown-item': ElDropdownItem,
  'el-dropdown-menu': ElDropdownMenu,
  'el-form': ElForm,
  'el-form-item': ElFormItem,
  'el-header': ElHeader,
  'el-icon': ElIcon,
  'el-image': ElImage,
  'el-input': ElInput,
  'el-input-number': ElInputNumber,
  'el-main': ElMain,
  'el-menu': ElMenu,
  'el-menu-item': ElMenuItem,
  'el-option': ElOption,
  'el-popconfirm': ElPopconfirm,
  'el-popover': ElPopover,
  'el-radio': ElRadio,
  'el-radio-button': ElRadioButton,
  'el-radio-group': ElRadioGroup,
  'el-row': ElRow,
  'el-scrollbar': ElScrollbar,
  'el-select': ElSelect,
  'el-slider': ElSlider,
  'el-switch': ElSwitch,
  'el-tab-pane': ElTabPane,
  'el-table': ElTable,
  'el-table-column': ElTableColumn,
  'el-tabs': ElTabs,
  'el-tag': ElTag,
  'el-text': ElText,
  'el-time-picker': ElTimePicker,
  'el-tooltip': ElTooltip,
  'el-tree': ElTree,
  'el-tree-select': ElTreeSelect,
  'el-upload': ElUpload,
}

let customized = false

/** Registers what the designer needs on the application (once, never replacing a registration). */
export function installDesigner(app) {
  // registered under both spellings: the form library asks for "ElRadioButton", the designer for "el-radio-button"
  for (const [name, component] of Object.entries(DESIGNER_ELEMENTS)) {
    for (const spelling of [name, pascal(name)]) if (!app.component(spelling)) app.component(spelling, component)
  }
  if (!app.directive('loading')) app.directive('loading', ElLoading.directive)
  if (!app.component('FcDesigner')) app.use(FcDesigner)
  if (customized) return
  customized = true
  // the designer draws its canvas and its settings with a form-library instance of its own
  registerFormWidgets(FcDesigner.designerForm)
  for (const [name] of CUSTOM_WIDGETS) if (FIELD_WIDGETS[name]) FcDesigner.component(name, FIELD_WIDGETS[name])
}

/** The "自定义" menu and its widgets, added to one designer. */
export function addCustomWidgets(designer) {
  const descriptions = CUSTOM_WIDGETS.map((widget) => ({ ...customWidgetDescription(widget), menu: 'custom' }))
  // the menu starts empty: adding a widget that names its menu puts it there (a listed one twice)
  designer.addMenu({ title: '自定义', name: 'custom', list: [] })
  designer.addComponent(descriptions)
}

export { FcDesigner }
