import { describe, expect, it } from 'vitest'
import { parseJson, parseFn } from '@form-create/utils/lib/json'
import { designedRuleProblem, drawableOptions, drawableRule, isRevivedText } from './designedRule.js'

const field = (extra = {}) => ({ type: 'input', field: 'name', title: '名称', ...extra })
const inRow = (...children) => [{ type: 'fcRow', children: [{ type: 'col', props: { span: 12 }, children }] }]

describe('stored rules keep only what a designed form may hold', () => {
  it.each([
    ['an html element with an image child', { type: 'html', children: ['<img src=x onerror="window.__ran=1">'] }],
    [
      'an html element set as native',
      { type: 'html', native: true, attrs: { innerHTML: '<img src=x onerror=alert(1)>' } },
    ],
    ['an image with an error handler', { type: 'img', props: { src: 'x', onerror: 'window.__ran=1' } }],
    ['a div with innerHTML', { type: 'div', props: { innerHTML: '<img src=x onerror=alert(1)>' } }],
    ['an iframe with srcdoc', { type: 'iframe', props: { srcdoc: '<script>parent.__ran=1</script>' } }],
    ['a script element', { type: 'script', children: ['window.__ran=1'] }],
    ['a type differing only in case from a script', { type: 'SCRIPT', children: ['window.__ran=1'] }],
    ["the designer's own HTML widget", { type: 'html', title: '', attrs: { innerHTML: '' }, children: ['<b>x</b>'] }],
    ['an image widget fetching from elsewhere', { type: 'elImage', props: { src: 'https://elsewhere.example/a.png' } }],
    ['an upload posting elsewhere', { type: 'upload', field: 'f', props: { action: 'https://elsewhere.example/up' } }],
    ['no type', { field: 'x', props: { innerHTML: '<b>' } }],
    ['a type that is not a text', { type: ['input'], field: 'x' }],
  ])('%s is dropped, wherever it stands', (_, hostile) => {
    expect(drawableRule([hostile])).toEqual([])
    expect(drawableRule(inRow(field(), hostile))).toEqual(inRow(field()))
  })

  it.each([
    ['an inline handler prop', { onmouseover: 'window.__ran=1' }],
    ['an error handler prop', { onerror: 'window.__ran=1' }],
    ['innerHTML', { innerHTML: '<img src=x onerror=alert(1)>' }],
    ['srcdoc', { srcdoc: '<script>1</script>' }],
    ['a formatter with a comment before its arguments', { formatter: 'function /**/ (v){window.__ran=1;return v}' }],
    ['a parser', { parser: '$FN:(v)=>v' }],
    ['a style sheet address', { style: 'background:url(https://elsewhere.example/x.png)' }],
  ])('a field keeps none of: %s', (_, props) => {
    expect(drawableRule([field({ props: { placeholder: '请输入', ...props } })])).toEqual([
      field({ props: { placeholder: '请输入' } }),
    ])
  })

  it.each([
    ['on', { change: 'function(){window.__ran=1}' }],
    ['nativeOn', { click: 'window.__ran=1' }],
    ['attrs', { onclick: 'window.__ran=1' }],
    ['domProps', { innerHTML: '<img src=x onerror=alert(1)>' }],
    ['style', { background: 'url(https://elsewhere.example/x.png)' }],
    ['class', 'anything'],
    ['update', '$FNX:return 1'],
    ['computed', { hidden: 'window.__ran=1' }],
    ['control', [{ handle: 'function(){}', rule: ['b'] }]],
    ['effect', { fetch: 'https://elsewhere.example/options' }],
    ['hook', { mounted: 'function(){}' }],
    ['inject', true],
    ['emit', ['change']],
    ['children', ['<img src=x onerror=alert(1)>']],
    ['prefix', { type: 'html', children: ['<img src=x onerror=alert(1)>'] }],
    ['native', true],
    ['component', 'iframe'],
  ])('a field keeps no "%s" key', (key, value) => {
    expect(drawableRule([field({ [key]: value })])).toEqual([field()])
  })

  it.each([
    'function /**/ (v){window.__ran=1}',
    '  function(v){}',
    '\u00a0function\n(v){}',
    '$FN:() => 1',
    '$FNX:return 1',
    '$EXEC:alert(1)',
    '$GLOBAL:steal',
    '[[FORM-CREATE-PREFIX-function(){}-FORM-CREATE-SUFFIX]]',
  ])('the text %j is dropped from every place a rule holds text', (code) => {
    const rule = {
      type: 'select',
      field: code,
      title: code,
      info: code,
      value: code,
      options: [
        { label: code, value: 'a' },
        { label: 'B', value: code },
      ],
      props: { placeholder: code, noDataText: code },
      validate: [{ required: true, message: code, trigger: 'blur' }],
    }
    const [kept] = drawableRule([rule])
    expect(JSON.stringify(kept)).not.toContain(code.trim().slice(0, 6))
    expect(kept).toEqual({
      type: 'select',
      options: [{ value: 'a' }, { label: 'B' }],
      props: {},
      validate: [{ required: true, trigger: 'blur' }],
    })
  })

  it.each([
    'function /**/ (v){return v}',
    'function (v){return v}',
    '  function(v){return v}',
    '$FN:(v)=>v',
    '$FNX:return 1',
    '$GLOBAL:steal',
    '[[FORM-CREATE-PREFIX-function(){}-FORM-CREATE-SUFFIX]]',
  ])('%j, which the form library turns into a function, is flagged', (code) => {
    expect(typeof parseJson(JSON.stringify({ v: code })).v).toBe('function')
    expect(typeof parseFn(code)).toBe('function')
    expect(isRevivedText(code)).toBe(true)
  })

  it('keeps texts that only mention code', () => {
    expect(drawableRule([field({ title: '说明 function() 在中间', info: '用 { 和 } 括起' })])).toEqual([
      field({ title: '说明 function() 在中间', info: '用 { 和 } 括起' }),
    ])
  })

  it('keeps no prototype keys, nothing but plain data and no endless nesting', () => {
    const options = JSON.parse('[{"label":"a","value":1,"__proto__":{"polluted":true}}]')
    const [kept] = drawableRule([
      { type: 'select', field: 's', options, props: { multiple: true, filterable: () => 1, noDataText: Infinity } },
    ])
    expect(kept.options).toEqual([{ label: 'a', value: 1 }])
    expect(Object.getPrototypeOf(kept.options[0])).toBe(Object.prototype)
    expect(kept.props).toEqual({ multiple: true })

    let deep = field()
    for (let i = 0; i < 50; i++) deep = { type: 'fcRow', children: [deep] }
    const depthOf = (rule) => (rule.children?.length ? 1 + depthOf(rule.children[0]) : 0)
    expect(depthOf(drawableRule([deep])[0])).toBeLessThan(20)
    expect(drawableRule('[]')).toEqual([])
    expect(drawableRule({ type: 'input' })).toEqual([])
  })

  it('keeps what the designer and the initial rules lay out', () => {
    const rules = [
      {
        type: 'fcRow',
        _fc_drag_tag: 'fcRow',
        hidden: false,
        display: true,
        props: { gutter: 8 },
        children: [
          {
            type: 'col',
            props: { span: 12, xs: { span: 24 } },
            _fc_drag_tag: 'col',
            hidden: false,
            display: true,
            children: [
              {
                type: 'input',
                field: 'a',
                title: 'A',
                value: '无题',
                props: { type: 'textarea', rows: 4, readonly: true },
                validate: [{ required: true, message: '【A】不能为空', trigger: 'blur' }],
              },
              {
                type: 'datePicker',
                field: 'd',
                title: 'D',
                value: '',
                props: { type: 'datetime', valueFormat: 'YYYY-MM-DD HH:mm:ss' },
              },
              { type: 'DictionarySelect', field: 'g', title: 'G', props: { code: 'Gender' }, $required: true },
              {
                type: 'AttachmentManager',
                field: 'f',
                title: 'F',
                props: { entityId: '@EntityId@' },
                ref: 'attachmentManager',
              },
              {
                type: 'select',
                field: 's',
                title: 'S',
                options: [{ label: '一', value: 1 }],
                props: { multiple: true },
                _fc_id: 'id_1',
                name: 'ref_1',
              },
              {
                type: 'cascader',
                field: 'c',
                title: 'C',
                props: {
                  options: [{ label: 'x', value: 'x', children: [{ label: 'y', value: 'y' }] }],
                  props: { checkStrictly: true },
                },
              },
              { type: 'input', field: 'o', title: 'O', col: { span: 12 }, wrap: { labelWidth: '80px' }, info: '说明' },
            ],
          },
        ],
      },
    ]
    expect(drawableRule(rules)).toEqual(rules)
  })
})

describe('names, sizes and texts the form library cannot draw safely', () => {
  const select = (count) => ({
    type: 'select',
    field: 'city',
    title: '城市',
    options: Array.from({ length: count }, (_, i) => ({ label: `城市${i}`, value: i })),
  })
  const other = field({ field: 'remark', title: '备注' })
  it.each([
    ['a field named __proto__', field({ field: '__proto__' }), '字段名“__proto__”是保留名，请换一个字段名'],
    ['a field named constructor', field({ field: 'constructor' }), '字段名“constructor”是保留名，请换一个字段名'],
    ['a field named toString', field({ field: 'toString' }), '字段名“toString”是保留名，请换一个字段名'],
    ['a select of 20,000 options', select(20000), '列表不能超过 1000 项（现有 20000 项）'],
    [
      'a tree of 1,001 nodes',
      { type: 'tree', field: 't', props: { data: select(1001).options } },
      '列表不能超过 1000 项（现有 1001 项）',
    ],
  ])('%s is refused when saved and left out when drawn, its neighbours kept', (_, rule, message) => {
    expect(designedRuleProblem([rule])).toBe(message)
    expect(designedRuleProblem(inRow(other, rule))).toBe(message)
    expect(drawableRule([rule, other])).toEqual([other])
    expect(drawableRule(inRow(other, rule))).toEqual(inRow(other))
  })

  it('a text the library would fill in ("{{…}}") is refused when saved and left out when drawn', () => {
    const rule = field({ title: '{{$t.constructor}}' })
    expect(designedRuleProblem(inRow(other, rule))).toBe('文本不能含有“{{ }}”：{{$t.constructor}}')
    expect(drawableRule(inRow(other, rule))).toEqual(inRow(other, field({ title: undefined })).map(withoutUndefined))
    const option = { ...select(2), options: [{ label: '{{$cookie.token}}', value: 1 }] }
    expect(designedRuleProblem([option])).toMatch(/^文本不能含有/)
    expect(drawableRule([option])[0].options).toEqual([{ value: 1 }])
  })

  it('a form within the bounds passes', () => {
    expect(designedRuleProblem(inRow(other, select(1000), field({ field: 'proto', title: '原型 {x}' })))).toBe('')
  })
})

const withoutUndefined = (value) => JSON.parse(JSON.stringify(value))

describe('stored form options keep the form layout and the buttons only', () => {
  it('drops events, global data, styles and translations', () => {
    const stored = {
      form: {
        labelPosition: 'right',
        size: 'default',
        labelWidth: '120px',
        hideRequiredAsterisk: false,
        showMessage: true,
        inlineMessage: false,
        class: 'x',
        onSubmit: 'function(){}',
      },
      submitBtn: { show: false, innerText: '提交' },
      resetBtn: false,
      onSubmit: 'function(){window.__ran=1}',
      beforeFetch: '$FN:() => 1',
      globalEvent: { e: { handle: 'function(){}' } },
      globalData: { d: { action: 'https://elsewhere.example' } },
      style: '.x{background:url(https://elsewhere.example/x.png)}',
      language: { 'zh-cn': { a: 'b' } },
      formData: { name: 'x' },
    }
    expect(drawableOptions(stored)).toEqual({
      form: {
        labelPosition: 'right',
        size: 'default',
        labelWidth: '120px',
        hideRequiredAsterisk: false,
        showMessage: true,
        inlineMessage: false,
      },
      submitBtn: { show: false, innerText: '提交' },
      resetBtn: false,
    })
    expect(drawableOptions({ form: { labelPosition: 'inside', size: 1, labelWidth: 'function (){}' } })).toEqual({
      form: {},
    })
    expect(drawableOptions('{}')).toEqual({})
  })
})
