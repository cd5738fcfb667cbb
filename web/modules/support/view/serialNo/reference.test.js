import { describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { mountKit } from '@/core/components/testing/mountKit.js'
import { fakeApi } from '@/core/mixins/testing/fakes.js'
import SerialNoReference from './reference.js'

vi.setConfig({ testTimeout: 60000 })

const RULES = [
  {
    id: 'sn-1',
    name: '通告编号',
    code: 'noticeNo',
    prefix: 'TG',
    dateFormat: 'yyyyMMdd',
    length: '4',
    connector: '-',
    currentValue: '12',
    resetStrategyName: '每天',
    orderNo: '01',
  },
  {
    id: 'sn-2',
    name: '模板编号',
    code: 'templateNo',
    prefix: 'MB',
    dateFormat: '',
    length: '6',
    connector: '',
    currentValue: '3',
    resetStrategyName: '不重置',
    orderNo: '02',
  },
]

describe('the serial-number picker other forms bind', () => {
  test("shows the bound rule by name, lists the rules with the list page's columns, and hands back the chosen id and row", async () => {
    const serialNo = fakeApi({ get: { data: RULES[0] }, page: { data: { records: RULES, total: 2 } } })
    const changed = vi.fn()
    const picked = vi.fn()
    const wrapper = mountKit(SerialNoReference, {
      props: { modelValue: 'sn-1', 'onUpdate:modelValue': changed, onMyChange: picked },
      api: { support: { serialNo } },
      attachTo: document.body,
    })
    await flushPromises()
    expect(wrapper.find('.reference-field input').element.value).toBe('通告编号')
    expect(serialNo.calls[0]).toEqual(['get', 'sn-1'])

    await wrapper.find('.reference-field__open').trigger('click')
    await flushPromises()
    const dialog = [...document.body.querySelectorAll('.el-dialog')].find((d) => d.textContent.includes('流水号选择'))
    expect(dialog).toBeTruthy()
    const headers = [...dialog.querySelectorAll('.el-table__header th')]
      .map((th) => th.textContent.trim())
      .filter(Boolean)
    expect(headers).toEqual(['名称', '编码', '前缀', '日期格式', '长度', '连接符', '当前值', '重置策略', '排序'])
    const [, query] = serialNo.calls.find(([name]) => name === 'page')
    expect(query).toMatchObject({ pageNum: 1, pageSize: 10 })

    dialog.querySelectorAll('.el-table__body-wrapper tr')[1].click()
    await flushPromises()
    dialog.querySelector('.picker-confirm').click()
    await flushPromises()
    expect(changed).toHaveBeenLastCalledWith('sn-2')
    expect(picked).toHaveBeenLastCalledWith('sn-2', RULES[1])
    expect(wrapper.find('.reference-field input').element.value).toBe('模板编号')
    wrapper.unmount()
  })
})
