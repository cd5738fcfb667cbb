// Form widgets by name, so entity descriptions stay plain data.
import DictionarySelect from '../DictionarySelect.vue'
import DictionaryRadioGroup from '../DictionaryRadioGroup.vue'
import IconPicker from '../IconPicker.vue'
import OrganizationSingleSelect from '../pickers/OrganizationSingleSelect.vue'
import OrganizationMultipleSelect from '../pickers/OrganizationMultipleSelect.vue'
import UserSingleSelect from '../pickers/UserSingleSelect.vue'
import DataDictionarySelect from '../pickers/DataDictionarySelect.vue'

export const FIELD_WIDGETS = {
  DictionarySelect,
  DictionaryRadioGroup,
  IconPicker,
  OrganizationSingleSelect,
  OrganizationMultipleSelect,
  UserSingleSelect,
  DataDictionarySelect,
}
