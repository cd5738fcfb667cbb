// The schema form's less common widgets, in one chunk fetched the first time a schema names one:
// the account forms draw only text and password fields, and carrying every picker, cascader and
// slider in the sign-in screen made it markedly slower to appear.
export {
  ElAutocomplete,
  ElCascader,
  ElCheckbox,
  ElCheckboxButton,
  ElCheckboxGroup,
  ElColorPicker,
  ElDatePicker,
  ElDivider,
  ElInputNumber,
  ElOption,
  ElRadio,
  ElRadioButton,
  ElRadioGroup,
  ElRate,
  ElSelect,
  ElSelectV2,
  ElSlider,
  ElSwitch,
  ElTimePicker,
  ElTimeSelect,
  ElTooltip,
  ElTransfer,
} from 'element-plus'
