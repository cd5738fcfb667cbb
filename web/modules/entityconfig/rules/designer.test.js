import { describe, expect, it } from 'vitest'
import {
  CUSTOM_WIDGETS,
  RICH_TEXT_WIDGET,
  advanceConfigBody,
  customWidgetDescription,
  hasDesignedRule,
  initialRule,
  parseStored,
  propertyRule,
  storedDesign,
} from './designer.js'

const prop = (code, extra = {}) => ({
  code,
  name: code.toUpperCase(),
  widgetType: 'TEXT',
  defaultValue: '',
  requireFlag: 'NO',
  readonlyFlag: 'NO',
  ...extra,
})

describe('the initial rule of a view', () => {
  it.each([
    [0, []],
    [1, [1]],
    [2, [2]],
    [3, [2, 1]],
    [5, [2, 2, 1]],
  ])('%i properties make rows of %o columns', (count, columns) => {
    const rule = initialRule(Array.from({ length: count }, (_, i) => prop(`p${i}`)))
    expect(rule.map((row) => row.children.length)).toEqual(columns)
    for (const row of rule) {
      expect(row).toMatchObject({ type: 'fcRow', _fc_drag_tag: 'fcRow', hidden: false, display: true })
      for (const col of row.children)
        expect(col).toMatchObject({
          type: 'col',
          props: { span: 12 },
          _fc_drag_tag: 'col',
          hidden: false,
          display: true,
        })
    }
    // properties keep their order
    expect(rule.flatMap((row) => row.children.map((c) => c.children[0].field))).toEqual(
      Array.from({ length: count }, (_, i) => `p${i}`),
    )
  })

  const formatter = { getDatetimeFormat: (p) => `format:${p}`, getDatetimeType: (p) => `type:${p}` }
  it.each([
    ['TEXT', {}, 'input', {}],
    ['TEXTAREA', {}, 'input', { type: 'textarea', rows: 4 }],
    ['RICH_TEXT', {}, RICH_TEXT_WIDGET, {}],
    ['DROP_DOWN_LIST', { dictionaryType: 'Gender' }, 'DictionarySelect', { code: 'Gender' }],
    ['RADIO_BUTTON_GROUP', { dictionaryType: 'YesOrNo' }, 'DictionaryRadioGroup', { code: 'YesOrNo' }],
    ['ORGANIZATION_SINGLE_SELECT', {}, 'OrganizationSingleSelect', {}],
    ['ORGANIZATION_MULTIPLE_SELECT', {}, 'OrganizationMultipleSelect', {}],
    ['USER_SINGLE_SELECT', {}, 'UserSingleSelect', {}],
    ['ICON_PICKER', {}, 'IconPicker', {}],
    ['DATETIME', { formatPattern: 'MINITE' }, 'datePicker', { valueFormat: 'format:MINITE', type: 'type:MINITE' }],
    [
      'MANAGE_AND_UPLOAD',
      {},
      'AttachmentManagerAndUploader',
      { entityId: '@EntityId@', entityType: '@EntityType@', moduleCode: '@ModuleCode@' },
    ],
    [
      'UPLOAD',
      {},
      'AttachmentUploader',
      { entityId: '@EntityId@', entityType: '@EntityType@', moduleCode: '@ModuleCode@' },
    ],
    ['MANAGE', {}, 'AttachmentManager', { entityId: '@EntityId@' }],
    ['VIEW', {}, 'AttachmentViewer', { entityId: '@EntityId@' }],
    ['SOMETHING_ELSE', {}, 'input', {}],
    ['', {}, 'input', {}],
  ])('widget type %s', (widgetType, extra, type, props) => {
    const rule = propertyRule(prop('f', { widgetType, ...extra }), formatter)
    expect(rule.type).toBe(type)
    expect(rule.props).toEqual(props)
    expect([rule.field, rule.title]).toEqual(['f', 'F'])
  })

  it('gives the attachment manager its reference, the default value, the required check and read-only', () => {
    expect(propertyRule(prop('files', { widgetType: 'MANAGE' })).ref).toBe('attachmentManager')
    const rule = propertyRule(
      prop('title', { name: '标题', defaultValue: '无题', requireFlag: 'YES', readonlyFlag: 'YES' }),
    )
    expect(rule.value).toBe('无题')
    expect(rule.validate).toEqual([{ required: true, message: '【标题】不能为空', trigger: 'blur' }])
    expect(rule.props.readonly).toBe(true)
    const plain = propertyRule(prop('memo'))
    expect(plain.validate).toBeUndefined()
    expect(plain.props.readonly).toBeUndefined()
  })
})

describe('stored designs', () => {
  it.each([
    ['', false],
    ['[]', false],
    ['  ', false],
    ['not json', false],
    ['[{"type":"input","field":"a"}]', true],
  ])('%j holds a design: %s', (text, designed) => {
    expect(hasDesignedRule(text)).toBe(designed)
  })

  it('reads plain JSON only: a function text stays a text', () => {
    const stored =
      '[{"type":"input","field":"a","emit":["change"],"update":"[[FORM-CREATE-PREFIX-function(){alert(1)}-FORM-CREATE-SUFFIX]]"}]'
    const [rule] = parseStored(stored, [])
    expect(typeof rule.update).toBe('string')
    expect(parseStored('{oops', 'fallback')).toBe('fallback')
  })

  it('sends both texts as JSON that reads back the same', () => {
    const rule = initialRule([prop('a'), prop('b'), prop('c')])
    const option = { form: { labelWidth: '120px' }, submitBtn: false }
    const body = advanceConfigBody('v1', rule, option)
    expect(body.id).toBe('v1')
    expect(JSON.parse(body.advanceConfigRule)).toEqual(rule)
    expect(JSON.parse(body.advanceConfigOption)).toEqual(option)
  })

  it('numbers new fields of each custom widget from 1, with the label as title', () => {
    expect(CUSTOM_WIDGETS.map(([name]) => name)).toContain(RICH_TEXT_WIDGET)
    const select = customWidgetDescription(CUSTOM_WIDGETS[0])
    const radio = customWidgetDescription(CUSTOM_WIDGETS[1])
    expect([select.rule().field, select.rule().field, radio.rule().field]).toEqual(['uni1', 'uni2', 'uni1'])
    expect(select.rule()).toMatchObject({ type: 'DictionarySelect', title: '字典下拉', info: '', props: {} })
    expect(select.props()).toEqual([{ type: 'input', field: 'code', title: '字典类型编码' }])
    expect(customWidgetDescription(CUSTOM_WIDGETS[2]).props()).toEqual([])
  })
})

describe('stored rules are data only', () => {
  it('drops code keys and texts the form library would run, keeping the layout', () => {
    const stored = [
      {
        type: 'fcRow',
        children: [
          {
            type: 'col',
            props: { span: 12 },
            children: [
              {
                type: 'input',
                field: 'a',
                title: '说明 function() 在中间',
                value: '$FN:() => fetch("/steal")',
                on: { change: 'function(){alert(1)}' },
                update: '$FNX:return 1',
                computed: { hidden: 'alert(1)' },
                control: [{ handler: 'x', rule: ['b'] }],
                validate: [
                  { required: true, message: '【a】不能为空', trigger: 'blur', validator: 'function(r,v,c){c()}' },
                ],
                props: { placeholder: '[[FORM-CREATE-PREFIX-function(){}-FORM-CREATE-SUFFIX]]', rows: 4 },
                emit: ['change'],
              },
            ],
          },
        ],
      },
    ]
    const [row] = storedDesign(JSON.stringify(stored), '{}').rule
    const field = row.children[0].children[0]
    expect(row.type).toBe('fcRow')
    expect(row.children[0].props).toEqual({ span: 12 })
    expect(field).toEqual({
      type: 'input',
      field: 'a',
      title: '说明 function() 在中间',
      validate: [{ required: true, message: '【a】不能为空', trigger: 'blur' }],
      props: { rows: 4 },
    })
    // and the same on saving
    expect(JSON.parse(advanceConfigBody('v1', stored, {}).advanceConfigRule)).toEqual([row])
  })

  it('leaves an initial rule of every widget type as it is, read and saved', () => {
    const types = [
      'TEXT',
      'TEXTAREA',
      'RICH_TEXT',
      'DROP_DOWN_LIST',
      'RADIO_BUTTON_GROUP',
      'ORGANIZATION_SINGLE_SELECT',
      'ORGANIZATION_MULTIPLE_SELECT',
      'USER_SINGLE_SELECT',
      'ICON_PICKER',
      'DATETIME',
      'MANAGE_AND_UPLOAD',
      'UPLOAD',
      'MANAGE',
      'VIEW',
    ]
    const rule = initialRule(
      types.map((widgetType, i) =>
        prop(`p${i}`, {
          widgetType,
          dictionaryType: 'Gender',
          formatPattern: 'MINITE',
          requireFlag: i % 2 ? 'YES' : 'NO',
          readonlyFlag: i % 3 ? 'NO' : 'YES',
        }),
      ),
    )
    const option = {
      form: {
        labelPosition: 'right',
        size: 'default',
        labelWidth: '120px',
        hideRequiredAsterisk: false,
        showMessage: true,
        inlineMessage: false,
      },
      submitBtn: false,
    }
    const body = advanceConfigBody('v1', rule, option)
    expect(JSON.parse(body.advanceConfigRule)).toEqual(rule)
    expect(storedDesign(body.advanceConfigRule, body.advanceConfigOption)).toEqual({ rule, options: option })
  })
})

describe('the rich-text widget', () => {
  it('is the Markdown editor under the one name the designer and the initial rules use', async () => {
    const { FIELD_WIDGETS } = await import('@/core/components/index.js')
    expect(FIELD_WIDGETS[RICH_TEXT_WIDGET]).toBeDefined()
    expect(FIELD_WIDGETS[RICH_TEXT_WIDGET]).toBe(FIELD_WIDGETS.Editor)
    expect(propertyRule(prop('body', { widgetType: 'RICH_TEXT' })).type).toBe(RICH_TEXT_WIDGET)
    expect(CUSTOM_WIDGETS.find(([name]) => name === RICH_TEXT_WIDGET)[1]).toBe('富文本')
  })
})
