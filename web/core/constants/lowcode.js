// Type names of the low-code entity and view configuration.

export const ENTITY_MODEL_PROPERTY_TYPE = 'EntityModelPropertyType'
export const ENTITY_VIEW_TYPE = 'EntityViewType'
export const BASE_MODEL = 'BaseModel'
/** View id under which button templates are kept. */
export const BUTTON_TEMPLATE_VIEW_ID = '-1'
export const TEXT_PATTERN_RULE = 'TextPatternRule'
export const VIEW_BUTTON_TYPE = 'ViewButtonType'
export const VIEW_BUTTON_TYPE_ITEM = Object.freeze({
  LIST_PAGE: 'LIST_PAGE',
  LIST_ROW: 'LIST_ROW',
  MODIFY_PAGE: 'MODIFY_PAGE',
})
export const APP_CODE = 'AppCode'

export const DATA_TYPE = Object.freeze({
  STRING: 'STRING',
  INTEGER: 'INTEGER',
  LONG: 'LONG',
  DOUBLE: 'DOUBLE',
  DECIMAL: 'DECIMAL',
  DATETIME: 'DATETIME',
  DATA_DICTIONARY: 'DATA_DICTIONARY',
  ENTITY: 'ENTITY',
  ICON_PICKER: 'ICON',
  ORGANIZATION_SINGLE: 'ORGANIZATION_SINGLE',
  ORGANIZATION_MULTIPLE: 'ORGANIZATION_MULTIPLE',
  USER_SINGLE: 'USER_SINGLE',
  ATTACHMENT: 'ATTACHMENT',
  SERIAL_NO: 'SERIAL_NO',
  TEXT: 'TEXT',
  TIME: 'TIME',
})

/** Display component per data type. */
export const WIDGET_TYPE = Object.freeze({
  TEXT: 'TextDisplayComponent',
  NUMBER: 'NumberDisplayComponent',
  DATETIME: 'DateTimeDisplayComponent',
  DATA_DICTIONARY: 'DataDictionaryDisplayComponent',
  ENTITY: 'EntityDisplayComponent',
  ICON_PICKER: 'IconPickerDisplayComponent',
  ATTACHMENT: 'AttachmentComponent',
  ORGANIZATION_SINGLE: 'OrganizationSingleSelectDisplayComponent',
  ORGANIZATION_MULTIPLE: 'OrganizationMultipleSelectDisplayComponent',
  USER_SINGLE: 'UserSingleSelectDisplayComponent',
  TIME: 'TimeDisplayComponent',
})
