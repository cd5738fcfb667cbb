// The organisation's modify form as laid out in the form designer: two columns, 状态 as a select.
// Plain data (a designed rule list), drawn by the form library.
const required = (label) => [{ required: true, message: `【${label}】不能为空`, trigger: 'blur' }]
const half = { span: 12 }

export const organizationModifyRule = [
  {
    type: 'OrganizationSingleSelect',
    field: 'organization',
    title: '组织机构',
    value: '',
    col: half,
    validate: required('组织机构'),
  },
  { type: 'input', field: 'name', title: '名称', value: '', col: half, validate: required('名称') },
  { type: 'input', field: 'code', title: '编码', value: '', col: half },
  {
    type: 'DictionarySelect',
    field: 'type',
    title: '类型',
    value: 'DEPARTMENT',
    props: { code: 'OrganizationType' },
    col: half,
    validate: required('类型'),
  },
  {
    type: 'DictionarySelect',
    field: 'status',
    title: '状态',
    value: 'NORMAL',
    props: { code: 'Status' },
    col: half,
    validate: required('状态'),
  },
  { type: 'input', field: 'orderNo', title: '排序', value: '', col: half },
  { type: 'input', field: 'remark', title: '备注', value: '', props: { type: 'textarea', rows: 3 }, col: half },
]
