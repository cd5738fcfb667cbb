import { beforeEach, describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { mountKit } from '../testing/mountKit.js'
import { fakeApi } from '../../mixins/testing/fakes.js'
import { showToast } from '@/core/request/toast.js'
import CrudFormDialog from './CrudFormDialog.vue'
import organization from '@/modules/system/view/organization/entity.js'
import permissionItem from '@/modules/system/view/permissionItem/entity.js'
import taskCategory from '@/modules/mconfig/view/taskCategory/entity.js'

vi.mock('../../mixins/feedback.js', () => ({ confirm: vi.fn(), openLoading: vi.fn() }))
vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))
vi.setConfig({ testTimeout: 60000 })

const dictionaryType = fakeApi({ getItem: { data: [] } })

async function openDialog(entity, mode, record, arg) {
  const api = fakeApi({
    init: { data: { ...record } },
    get: { data: { ...record } },
    add: { data: { id: 'new' } },
    modify: { data: record },
  })
  const all = {
    system: {
      dictionaryType,
      organization: fakeApi({ get: { data: { name: '总部' } } }),
      permissionItem: fakeApi({ get: { data: { name: '根' } } }),
    },
  }
  const wrapper = mountKit(CrudFormDialog, {
    props: { entity: { ...entity, api }, mode },
    api: all,
    granted: ['*', 'mconfig:taskCategory:add', 'mconfig:taskCategory:modify', 'system:organization:add'],
    attachTo: document.body,
  })
  await wrapper.vm.init(arg)
  await flushPromises()
  return { wrapper, api }
}

beforeEach(() => {
  vi.clearAllMocks()
  document.body.innerHTML = ''
})

describe('generated dialogs', () => {
  // The form library's own validation does not run under this test runner (its validator
  // package loads unbundled); the browser tests cover the refusal itself.
  test('required fields carry their rule and message', async () => {
    const { wrapper } = await openDialog(organization, 'add', {})
    const required = [
      ...document.body.querySelectorAll('.crud-form .el-form-item.is-required .el-form-item__label'),
    ].map((l) => l.textContent.trim())
    expect(required).toEqual(['组织机构', '名称', '类型', '状态'])
    wrapper.unmount()
  })

  test('an add opened below a tree node gets that node as its parent', async () => {
    const { wrapper, api } = await openDialog(
      organization,
      'add',
      { name: '华南', type: 'DEPARTMENT', status: 'NORMAL' },
      { id: 'org-hq' },
    )
    expect(await wrapper.vm.save()).toBe(true)
    expect(api.calls.at(-1)).toEqual(['add', expect.objectContaining({ organization: 'org-hq', name: '华南' })])
    wrapper.unmount()
  })

  test.each([
    { name: 'external menu without a link is refused', record: {}, saved: false, warning: '【外部链接】不能为空' },
    {
      name: 'external menu with a link saves without view code or component',
      record: { externalLink: 'https://a.example' },
      saved: true,
    },
  ])('permission item: $name', async ({ record, saved, warning }) => {
    const base = { permissionItem: 'pi-root', name: '帮助', code: 'help', type: 'MENU', viewType: 'EXTERNAL' }
    const { wrapper, api } = await openDialog(permissionItem, 'add', { ...base, ...record })
    const labels = [...document.body.querySelectorAll('.crud-form .el-form-item__label')].map((l) =>
      l.textContent.trim(),
    )
    expect(labels).toEqual([
      '上级',
      '名称',
      '编码',
      '类型',
      '视图类型',
      '外部链接',
      '是否内部打开',
      '图标',
      '状态',
      '排序',
    ])
    expect(await wrapper.vm.save()).toBe(saved)
    expect(api.calls.some((c) => c[0] === 'add')).toBe(saved)
    if (warning) expect(showToast).toHaveBeenCalledWith('warning', warning)
    wrapper.unmount()
  })

  test('a view dialog shows the fields without a save button', async () => {
    const { wrapper } = await openDialog(
      permissionItem,
      'view',
      { name: '用户', type: 'PAGE', permissionCode: 'system:user' },
      '1',
    )
    const labels = [...document.body.querySelectorAll('.crud-form .el-form-item__label')].map((l) =>
      l.textContent.trim(),
    )
    expect(labels).toEqual(['上级', '名称', '编码', '类型', '权限编码', '视图编码', '组件', '图标', '状态', '排序'])
    expect(document.body.querySelector('.crud-form__save')).toBeNull()
    wrapper.unmount()
  })

  test.each([
    ['add', '新增任务类别'],
    ['modify', '修改任务类别'],
  ])(
    'task category %s: its own title, "取消" before "保存", length limits on the inputs, Enter saves',
    async (mode, title) => {
      const { wrapper, api } = await openDialog(taskCategory, mode, { id: 'c1', name: '工作', orderNo: '01' }, 'c1')
      const dialog = document.body.querySelector('.el-dialog')
      expect(dialog.querySelector('.v-dialog-header').textContent.trim()).toBe(title)
      expect([...dialog.querySelectorAll('.el-dialog__footer button')].map((b) => b.textContent.trim())).toEqual([
        '取消',
        '保存',
      ])
      const inputs = [...dialog.querySelectorAll('.crud-form input')]
      expect(inputs.map((i) => [i.getAttribute('placeholder'), i.getAttribute('maxlength')])).toEqual([
        ['请输入类别名称', '50'],
        ['如：01, 02', '20'],
      ])
      inputs[1].dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', keyCode: 13, bubbles: true }))
      await flushPromises()
      expect(api.calls.some((c) => c[0] === mode)).toBe(true)
      wrapper.unmount()
    },
  )

  test('Enter ending an input-method composition does not save', async () => {
    const { wrapper, api } = await openDialog(taskCategory, 'add', { name: '工作' })
    const input = document.body.querySelector('.crud-form input')
    input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', keyCode: 229, isComposing: true, bubbles: true }))
    await flushPromises()
    expect(api.calls.some((c) => c[0] === 'add')).toBe(false)
    wrapper.unmount()
  })

  test('other generated forms keep "保存" and "关闭" and do not save on Enter', async () => {
    const { wrapper, api } = await openDialog(organization, 'add', {
      name: '华南',
      type: 'DEPARTMENT',
      status: 'NORMAL',
    })
    const dialog = document.body.querySelector('.el-dialog')
    expect(dialog.querySelector('.v-dialog-header').textContent.trim()).toBe('新增')
    expect([...dialog.querySelectorAll('.el-dialog__footer button')].map((b) => b.textContent.trim())).toEqual([
      '保存',
      '关闭',
    ])
    dialog
      .querySelector('.crud-form input')
      .dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', keyCode: 13, bubbles: true }))
    await flushPromises()
    expect(api.calls.some((c) => c[0] === 'add')).toBe(false)
    wrapper.unmount()
  })
})
