// The builder library draws the component library's widgets by their registered names, while the
// page application imports them one by one; they are registered on the application the first
// time a builder mounts (never replacing one already there).
import {
  ElButton,
  ElCascader,
  ElCheckbox,
  ElCheckboxGroup,
  ElDatePicker,
  ElIcon,
  ElInput,
  ElInputNumber,
  ElLoading,
  ElOption,
  ElPopover,
  ElScrollbar,
  ElSelect,
  ElSwitch,
  ElTabPane,
  ElTabs,
  ElTag,
  ElTimePicker,
  ElTooltip,
} from 'element-plus'

const COMPONENTS = {
  'el-button': ElButton,
  'el-cascader': ElCascader,
  'el-checkbox': ElCheckbox,
  'el-checkbox-group': ElCheckboxGroup,
  'el-date-picker': ElDatePicker,
  'el-icon': ElIcon,
  'el-input': ElInput,
  'el-input-number': ElInputNumber,
  'el-option': ElOption,
  'el-popover': ElPopover,
  'el-scrollbar': ElScrollbar,
  'el-select': ElSelect,
  'el-switch': ElSwitch,
  'el-tab-pane': ElTabPane,
  'el-tabs': ElTabs,
  'el-tag': ElTag,
  'el-time-picker': ElTimePicker,
  'el-tooltip': ElTooltip,
}

export function registerLibraryComponents(app) {
  for (const [name, component] of Object.entries(COMPONENTS)) if (!app.component(name)) app.component(name, component)
  if (!app.directive('loading')) app.directive('loading', ElLoading.directive)
}
