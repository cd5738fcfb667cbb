// Form widgets by name, so entity descriptions stay plain data.
import DictionarySelect from '../DictionarySelect.vue'
import DictionaryRadioGroup from '../DictionaryRadioGroup.vue'
import IconPicker from '../IconPicker.vue'
import {
  DataDictionarySelect,
  OrganizationMultipleSelect,
  OrganizationSingleSelect,
  UserSingleSelect,
} from '../pickers/index.js'

export const FIELD_WIDGETS = {
  DictionarySelect,
  DictionaryRadioGroup,
  IconPicker,
  OrganizationSingleSelect,
  OrganizationMultipleSelect,
  UserSingleSelect,
  DataDictionarySelect,
}

/** Adds a widget that descriptions may name (the Markdown editor, the cron editor, attachments). */
export function registerFieldWidget(name, component) {
  FIELD_WIDGETS[name] = component
}
