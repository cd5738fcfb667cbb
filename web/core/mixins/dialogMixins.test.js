import { beforeEach, describe, expect, test, vi } from 'vitest'
import { fakeApi, host } from './testing/fakes.js'
import { addMixin, modifyMixin, viewMixin } from './dialogMixins.js'
import { showToast } from '@/core/request/toast.js'

vi.mock('./feedback.js', () => ({ confirm: vi.fn(), openLoading: vi.fn() }))
vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))

beforeEach(() => vi.clearAllMocks())

const okForm = { validate: () => Promise.resolve(true) }

function mountDialog(mixin, page, form = okForm) {
  const [wrapper, dlg] = host((_p, emit) => mixin(page, { emit, refs: { form } }))
  return { wrapper, dlg }
}

describe('opening', () => {
  test.each([
    {
      mixin: addMixin,
      open: (d) => d.init({ id: 'N' }),
      request: ['init'],
      before: [{ id: 'N' }],
      after: [{ id: 'N' }],
    },
    { mixin: modifyMixin, open: (d) => d.init('7'), request: ['get', '7'], before: [], after: ['7'] },
    { mixin: viewMixin, open: (d) => d.init('7'), request: ['get', '7'], before: [], after: [] },
  ])(
    '$request.0 of $mixin.name: hooks get their arguments, record loaded, dialog shown',
    async ({ mixin, open, request, before, after }) => {
      const api = fakeApi({ init: { data: { id: 'rec' } }, get: { data: { id: 'rec' } } })
      const seen = {}
      const page = {
        api,
        beforeInit(...a) {
          seen.before = a
        },
        afterInit(...a) {
          seen.after = JSON.parse(JSON.stringify(a))
        },
      }
      const { dlg } = mountDialog(mixin, page)
      expect(await open(dlg)).toBe(true)
      expect(api.calls).toEqual([request])
      expect(seen.before).toEqual(before)
      expect(seen.after).toEqual(after)
      expect(dlg.entityData).toEqual({ id: 'rec' })
      expect(dlg.visible).toBe(true)
    },
  )

  test('a failed record request keeps the dialog closed', async () => {
    const { dlg } = mountDialog(modifyMixin, { api: fakeApi({ get: () => Promise.reject(new Error('404')) }) })
    expect(await dlg.init('1')).toBe(false)
    expect(dlg.visible).toBe(false)
  })

  test('a view dialog never saves', async () => {
    const api = fakeApi({ get: { data: { id: '1' } } })
    const { dlg } = mountDialog(viewMixin, { api })
    await dlg.init('1')
    expect(await dlg.save()).toBe(false)
    expect(api.calls.map((c) => c[0])).toEqual(['get'])
  })
})

describe('saving', () => {
  async function opened(mixin, page, form) {
    const api = fakeApi({
      init: { data: { name: '' } },
      get: { data: { id: '1', name: 'a' } },
      add: { data: { id: 'new' } },
      modify: { data: { id: '1', name: 'b' } },
      ...page.answers,
    })
    const ctx = mountDialog(mixin, { api, ...page }, form)
    await ctx.dlg.init('1')
    return { ...ctx, api }
  }

  test.each([
    { mixin: addMixin, request: 'add', emitted: { id: 'new' } },
    { mixin: modifyMixin, request: 'modify', emitted: { id: '1', name: 'b' } },
  ])('$request: sends the record, emits refresh with the saved one, closes', async ({ mixin, request, emitted }) => {
    const { dlg, api, wrapper } = await opened(mixin, {})
    expect(await dlg.save()).toBe(true)
    expect(api.calls.at(-1)[0]).toBe(request)
    expect(wrapper.emitted('refresh')[0]).toEqual([emitted])
    expect(dlg.visible).toBe(false)
    expect(dlg.loading).toBe(false)
  })

  test.each([
    { name: 'invalid form', form: { validate: () => Promise.reject({ name: [] }) }, page: {} },
    { name: 'validateData false', form: okForm, page: { validateData: () => false } },
    {
      name: 'beforeSaveData rejected with a cancel',
      form: okForm,
      page: { beforeSaveData: () => Promise.reject('cancel') },
      info: '已取消',
    },
    {
      name: 'save request failed',
      form: okForm,
      page: { answers: { add: () => Promise.reject(new Error('400')) } },
      sent: true,
    },
  ])('$name: stays open', async ({ form, page, info, sent }) => {
    const { dlg, api } = await opened(addMixin, page, form)
    expect(await dlg.save()).toBe(false)
    expect(api.calls.some((c) => c[0] === 'add')).toBe(!!sent)
    expect(dlg.visible).toBe(true)
    if (info) expect(showToast).toHaveBeenCalledWith('info', info)
  })

  test('a throwing refresh handler or afterSave still closes the dialog', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {})
    const { dlg } = await opened(addMixin, {
      afterSave() {
        throw new Error('hook')
      },
    })
    // a parent whose refresh handler throws
    const [, failing] = host((_p) =>
      addMixin(
        { api: fakeApi({ init: { data: {} }, add: { data: { id: 'x' } } }) },
        {
          emit: () => {
            throw new Error('parent')
          },
          refs: { form: okForm },
        },
      ),
    )
    await failing.init()
    expect(await failing.save()).toBe(true)
    expect(failing.visible).toBe(false)
    expect(await dlg.save()).toBe(true)
    expect(dlg.visible).toBe(false)
    expect(log.mock.calls.map((c) => c[0])).toEqual(
      expect.arrayContaining(['[mixin] 事件 refresh 的父级处理器执行异常:', '[mixin] afterSave 执行异常:']),
    )
    log.mockRestore()
  })

  test('closing an open add dialog emits closed, a closed one does not', async () => {
    const { dlg, wrapper } = await opened(addMixin, {})
    dlg.close()
    dlg.close()
    expect(wrapper.emitted('closed')).toHaveLength(1)
  })
})

describe('designed modify forms', async () => {
  const { modifyForAdvanceConfigMixin, substitutePlaceholders } = await import('./dialogMixins.js')
  const rule = [
    { type: 'input', field: 'name', title: '名称' },
    {
      type: 'AttachmentUploader',
      field: 'files',
      props: { entityId: '@EntityId@', entityType: '@EntityType@', moduleCode: '@ModuleCode@', note: 'id=@EntityId@' },
    },
  ]

  test('every opening substitutes the ids of the record it opens; the declared rules stay', async () => {
    const api = fakeApi({ get: (id) => ({ data: { id, name: `n${id}` } }) })
    const page = { api, moduleCode: 'support', entityType: 'notice', rule, options: { submitBtn: false } }
    const { dlg } = mountDialog(modifyForAdvanceConfigMixin, page)
    await dlg.init('A')
    expect(dlg.rule[1].props).toEqual({ entityId: 'A', entityType: 'notice', moduleCode: 'support', note: 'id=A' })
    await dlg.init('B')
    expect(dlg.rule[1].props.entityId).toBe('B')
    expect(dlg.formValue).toEqual({ id: 'B', name: 'nB' })
    expect(rule[1].props.entityId).toBe('@EntityId@')
  })

  test('saving merges the form model into the record and validates through the designed form', async () => {
    const api = fakeApi({
      get: { data: { id: '7', name: 'old', extra: 1 } },
      modify: (data) => ({ data: { ...data, saved: true } }),
    })
    const page = { api, moduleCode: 'm', entityType: 'e', rule }
    const { wrapper, dlg } = mountDialog(modifyForAdvanceConfigMixin, page)
    await dlg.init('7')
    dlg.fApi = { validate: () => Promise.reject(new Error('invalid')) }
    dlg.formValue.name = 'new'
    expect(await dlg.save()).toBe(false)
    dlg.fApi = { validate: () => Promise.resolve(true) }
    expect(await dlg.save()).toBe(true)
    expect(api.calls.at(-1)).toEqual(['modify', { id: '7', name: 'new', extra: 1 }])
    expect(dlg.formValue.saved).toBe(true)
    expect(wrapper.emitted('refresh')?.[0]?.[0]).toMatchObject({ id: '7', name: 'new' })
    expect(dlg.visible).toBe(false)
  })

  test('a value with quotes stays valid in the rules', () => {
    expect(substitutePlaceholders([{ a: '@EntityId@' }], { entityId: 'x"y\\z' })).toEqual([{ a: 'x"y\\z' }])
  })
})
