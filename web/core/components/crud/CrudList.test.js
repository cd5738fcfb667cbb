import { ElDropdown } from 'element-plus'
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { mountKit } from '../testing/mountKit.js'
import { fakeApi } from '../../mixins/testing/fakes.js'
import CrudList from './CrudList.vue'
import organization from '@/modules/system/view/organization/entity.js'
import moduleEntity from '@/modules/system/view/module/entity.js'
import log from '@/modules/system/view/log/entity.js'
import extractions from '@/modules/contentextraction/view/shortVedioContentExtraction/entity.js'

// Mounting the whole page with the component library's table is slow under happy-dom.
vi.setConfig({ testTimeout: 60000 })

const PAGE = {
  data: {
    records: [{ id: '1', name: '总部', code: 'HQ', typeName: '公司', statusName: '正常', orderNo: 1 }],
    total: 1,
  },
}

function apis(extra = {}) {
  const entityApi = fakeApi({ page: PAGE, ...extra })
  const dictionaryType = fakeApi({
    getItem: {
      data: [
        { code: 'NORMAL', label: '正常' },
        { code: 'DISABLED', label: '停用' },
      ],
    },
  })
  return { entityApi, all: { system: { dictionaryType } } }
}

const mounted = []

async function mountList(entity, { granted = [], api, mixins } = {}) {
  const { entityApi, all } = api || apis()
  const wrapper = mountKit(CrudList, { props: { entity: { ...entity, api: entityApi } }, api: all, granted, mixins })
  mounted.push(wrapper)
  await flushPromises()
  return { wrapper, entityApi }
}

beforeEach(() => localStorage.clear())
afterEach(() => {
  vi.restoreAllMocks()
  while (mounted.length) mounted.pop().unmount()
})

const texts = (wrapper, selector) => wrapper.findAll(selector).map((w) => w.text().trim())

describe('generated list page', () => {
  test('renders the headers and loads with the initial filters', async () => {
    const { wrapper, entityApi } = await mountList(organization, { granted: ['system:organization:add'] })
    const headers = texts(wrapper, '.el-table__header th .cell').filter(Boolean)
    expect(headers).toEqual(['名称', '编码', '类型', '状态', '上级组织', '排序', '操作'])
    expect(entityApi.calls[0]).toEqual([
      'page',
      expect.objectContaining({ status: 'NORMAL', pageNum: 1, pageSize: 10, ignoreParent: false }),
    ])
    expect(wrapper.text()).toContain('总部')
  })

  test.each([
    { name: 'no codes: only refresh', granted: [], buttons: ['刷新'] },
    {
      name: 'add and export granted',
      granted: ['system:organization:add', 'system:organization:export'],
      buttons: ['刷新', '新增', '批量导出'],
    },
    {
      name: 'everything granted',
      granted: ['add', 'remove', 'addByCopy', 'downloadImportTemplate', 'import', 'export'].map(
        (a) => `system:organization:${a}`,
      ),
      buttons: ['刷新', '新增', '删除', '复制新增', '下载模板', '批量导出', '批量导入'],
    },
  ])('buttons without permission codes are absent: $name', async ({ granted, buttons }) => {
    const { wrapper } = await mountList(organization, { granted })
    const shown = texts(wrapper, '.crud-list__buttons button')
    expect(shown.sort()).toEqual([...buttons].sort())
  })

  test('row buttons follow the permission codes, except on the module page', async () => {
    const { wrapper } = await mountList(organization, { granted: ['system:organization:modify'] })
    expect(wrapper.findAll('.crud-row__modify').length).toBeGreaterThan(0)
    expect(wrapper.findAll('.crud-row__remove')).toHaveLength(0)
    const { wrapper: modulePage } = await mountList(moduleEntity, { granted: [] })
    expect(new Set(texts(modulePage, '.crud-row__modify'))).toEqual(new Set(['编辑']))
    expect(modulePage.findAll('.crud-row__remove').length).toBeGreaterThan(0)
  })

  test.each([
    { name: 'only the granted actions', granted: ['system:organization:enable'], items: ['启用'] },
    { name: 'no menu when none is granted', granted: [], items: null },
  ])('the row menu "更多" holds $name', async ({ granted, items }) => {
    const entity = { ...organization, moreActions: ['enable', 'disable'] }
    const { wrapper } = await mountList(entity, { granted })
    const more = wrapper.findAll('.crud-row__more')
    if (items === null) {
      expect(more).toHaveLength(0)
      return
    }
    expect(more.length).toBeGreaterThan(0)
    // a row's menu is made when it is opened, not one per row as the table is drawn
    expect(document.body.querySelectorAll('.el-dropdown-menu')).toHaveLength(0)
    expect(wrapper.findAllComponents(ElDropdown)).toHaveLength(0)
    await more[0].find('button').trigger('click')
    await flushPromises()
    expect(wrapper.findAllComponents(ElDropdown)).toHaveLength(1)
    const shown = [...document.body.querySelectorAll('.el-dropdown-menu__item')].map((el) => el.textContent.trim())
    expect(shown).toEqual(items)
  })

  test('the log page has no row buttons and no batch delete without a remove operation', async () => {
    // the log's API object offers only page and get
    const logApi = { page: () => Promise.resolve(PAGE), get: () => Promise.resolve({ data: {} }) }
    const { wrapper } = await mountList(log, {
      granted: ['system:log:remove'],
      api: { entityApi: logApi, all: apis().all },
    })
    expect(texts(wrapper, '.crud-list__buttons button')).toEqual(['刷新'])
    expect(wrapper.findAll('.crud-row__modify')).toHaveLength(0)
  })

  test('a text filter is sent with its operator; query resets the page', async () => {
    const { wrapper, entityApi } = await mountList(organization)
    await wrapper.find('.filter-form input').setValue('总')
    await wrapper.find('.query-button').trigger('click')
    await flushPromises()
    expect(entityApi.calls.at(-1)[1]).toMatchObject({ name: '(LK)总', pageNum: 1 })
  })

  test('a date filter makes its picker when first used, not as the list is drawn', async () => {
    const { wrapper } = await mountList(extractions)
    const stands = wrapper.findAll('.filter-form [data-picker-on-demand]')
    expect(stands).toHaveLength(2)
    expect(stands.map((s) => s.find('input').attributes('placeholder'))).toEqual(['开始', '结束'])
    expect(document.body.querySelectorAll('.el-picker-panel')).toHaveLength(0)
    await stands[0].trigger('mousedown')
    await flushPromises()
    expect(wrapper.findAll('.filter-form [data-picker-on-demand]')).toHaveLength(1)
    expect(document.body.querySelectorAll('.el-picker-panel')).toHaveLength(1)
  })

  test('the add, modify and view dialogs are made when first opened, each once', async () => {
    const { wrapper, entityApi } = await mountList(moduleEntity, {
      granted: ['system:module:add'],
      api: apis({ get: { data: { id: '1', name: '总部', code: 'HQ' } } }),
    })
    const overlays = () => document.body.querySelectorAll('.el-overlay').length
    const shownTitles = () =>
      [...document.body.querySelectorAll('.el-overlay')]
        .filter((o) => o.style.display !== 'none')
        .map((o) => o.querySelector('.v-dialog-header')?.textContent.trim())
    // nothing of a dialog (not even its hidden overlay) before one is asked for
    expect(overlays()).toBe(0)
    await wrapper.find('.crud-list__add').trigger('click')
    await flushPromises()
    expect(shownTitles()).toEqual(['新增'])
    await wrapper.find('.crud-row__modify').trigger('click')
    await flushPromises()
    expect(entityApi.calls.filter(([name]) => name === 'get')).toHaveLength(1)
    expect(shownTitles()).toEqual(['新增', '修改'])
    const made = overlays()
    await wrapper.find('.crud-list__add').trigger('click')
    await flushPromises()
    expect(overlays()).toBe(made)
  })

  test('the column chooser makes its list of columns when opened', async () => {
    const { wrapper } = await mountList(organization)
    expect(document.body.querySelectorAll('.columns-controller__list')).toHaveLength(0)
    await wrapper.find('.columns-controller').trigger('click')
    await flushPromises()
    const choices = [...document.body.querySelectorAll('.columns-controller__list .el-checkbox')]
    expect(choices.map((c) => c.textContent.trim())).toEqual(['名称', '编码', '类型', '状态', '上级组织', '排序'])
  })

  // The table's scroll area measures the whole page each time it is drawn: it is drawn when
  // something of its own changes (rows, columns, widths), never only because the list around it
  // was drawn again (a busy mask shown and taken away, a pager total, a filter).
  test('the table scroll area is drawn again only when something of its own changes', async () => {
    const ownChange = new WeakSet()
    const drawnForNothing = []
    const inTable = (vm) => vm.$options.name === 'ElScrollbar' && vm.$el?.closest?.('.el-table__body-wrapper')
    const mixins = [
      {
        renderTriggered() {
          if (this.$options.name === 'ElScrollbar') ownChange.add(this)
        },
        updated() {
          if (inTable(this) && !ownChange.has(this)) drawnForNothing.push('drawn')
          ownChange.delete(this)
        },
      },
    ]
    const { wrapper, entityApi } = await mountList(organization, { mixins })
    expect(wrapper.text()).toContain('总部')
    expect(drawnForNothing).toEqual([])
    const asked = entityApi.calls.length
    // a refresh with the same answer: the busy mask comes and goes, the rows stay
    await wrapper.find('.crud-list__refresh').trigger('click')
    await flushPromises()
    expect(entityApi.calls.slice(asked).map(([name]) => name)).toEqual(['page'])
    expect(drawnForNothing).toEqual([])
  })
})
