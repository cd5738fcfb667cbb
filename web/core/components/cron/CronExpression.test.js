import { afterEach, describe, expect, it } from 'vitest'
import { mount, flushPromises } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import CronExpression from './CronExpression.vue'
import CronFieldEditor from './CronFieldEditor.vue'

async function open(value) {
  const wrapper = mount(CronExpression, {
    props: { modelValue: value },
    global: { plugins: [ElementPlus] },
    attachTo: document.body,
  })
  await wrapper.find('[data-action="cron-toggle"]').trigger('click')
  await flushPromises()
  return wrapper
}
const button = (action) => document.querySelector(`[data-action="${action}"]`)
const preview = () => Array.from(document.querySelectorAll('[data-cron-preview] td')).map((td) => td.textContent)

// Mounting the component library's pop-over and tabs is slow on a busy machine.
describe('CronExpression', { timeout: 120000 }, () => {
  afterEach(() => {
    document.body.innerHTML = ''
  })

  it('reads the box into the seven editors and applies it back unchanged', async () => {
    const wrapper = await open('0 0/15 8-18 ? * 2-6 2027')
    expect(preview()).toEqual(['0', '0/15', '8-18', '?', '*', '2-6', '2027'])
    button('cron-apply').click()
    await flushPromises()
    expect(wrapper.emitted('update:modelValue').at(-1)).toEqual(['0 0/15 8-18 ? * 2-6 2027'])
    wrapper.unmount()
  })

  // Named days and parts whose numbers lie outside the editor's boxes (the boxes hold them to
  // their bounds as they are drawn): applied untouched, each is given back as written.
  it.each(['0 0 8 ? * MON-FRI', '0 0 12 1 JAN,JUL ?', '0 0 0-1 ? * 2#5'])(
    'opened on %j and applied untouched, gives it back',
    async (text) => {
      const wrapper = await open(text)
      button('cron-apply').click()
      await flushPromises()
      expect(wrapper.emitted('update:modelValue').at(-1)).toEqual([text])
      wrapper.unmount()
    },
  )

  it('ticking weekdays in the week editor builds the week part', async () => {
    const wrapper = mount(CronFieldEditor, {
      props: { field: 'week', modelValue: '*', 'onUpdate:modelValue': (v) => wrapper.setProps({ modelValue: v }) },
      global: { plugins: [ElementPlus] },
      attachTo: document.body,
    })
    // "指定" with Monday and Friday ticked
    wrapper.findAll('.el-radio')[6].element.click()
    await flushPromises()
    const boxes = wrapper.findAll('.el-checkbox input')
    boxes[0].element.click()
    await flushPromises()
    boxes[4].element.click()
    await flushPromises()
    expect(wrapper.emitted('update:modelValue').at(-1)).toEqual(['2,6'])
    // a value set from outside is read back: Monday to Friday
    await wrapper.setProps({ modelValue: '2-6' })
    expect(wrapper.find('.el-radio.is-checked').text()).toBe('周期')
    wrapper.unmount()
  })

  const field = (name) => document.querySelector(`[data-cron-field="${name}"]`)
  const choose = async (name, label) => {
    const radio = [...field(name).querySelectorAll('.el-radio')].find((r) => r.textContent.trim() === label)
    radio.click()
    await flushPromises()
  }
  const apply = async (wrapper) => {
    button('cron-apply').click()
    await flushPromises()
    return wrapper.emitted('update:modelValue').at(-1)[0]
  }

  // Each part touched: another option chosen, then "周期" again, and confirmed.
  it.each([
    ['0 0 8-18/2 * * ?', 'hour', '每时', '8-18/2', '0 0 8-18/2 * * ?'],
    ['0 0 8 ? * MON-FRI/2', 'week', '每周', '2-6/2', '0 0 8 ? * 2-6/2'],
    ['0 0 0 1-5,10 * ?', 'day', '每日', '1-5,10', '0 0 0 1-5,10 * ?'],
    ['0 0 0 L-3 * ?', 'day', '每日', 'L-3', '0 0 0 L-3 * ?'],
    // the hour's boxes show 0 to 2: touched, that is what is written
    ['0 0 0-1 * * ?', 'hour', '每时', null, '0 0 0-2 * * ?'],
  ])(
    'opened on %j, %s set to %s and back to 周期, writes what its controls show',
    async (text, name, every, shown, written) => {
      const wrapper = await open(text)
      await choose(name, every)
      await choose(name, '周期')
      const note = field(name).querySelector('[data-cron-extra]')
      expect(note?.textContent ?? null).toBe(shown && `（写作 ${shown}）`)
      expect(await apply(wrapper)).toBe(written)
      wrapper.unmount()
    },
  )

  it('the step of a range is a control: changed, or the range kept bare', async () => {
    const wrapper = await open('0 0 8-18/2 * * ?')
    const step = field('hour').querySelector('[data-cron-step] input')
    expect(step.value).toBe('2')
    field('hour')
      .querySelector('[data-cron-step] .el-input-number__increase')
      .dispatchEvent(new MouseEvent('mousedown'))
    document.dispatchEvent(new MouseEvent('mouseup'))
    await flushPromises()
    expect(preview()[2]).toBe('8-18/3')
    field('hour').querySelector('[data-action="cron-drop-extra"]').click()
    await flushPromises()
    expect(field('hour').querySelector('[data-cron-extra]')).toBeNull()
    expect(await apply(wrapper)).toBe('0 0 8-18 * * ?')
    wrapper.unmount()
  })

  it('ticks of an earlier expression are gone when another is read', async () => {
    const wrapper = await open('0 0,15 * ? * *')
    button('cron-cancel').click()
    await wrapper.setProps({ modelValue: '0 5-10 * ? * *' })
    await wrapper.find('[data-action="cron-toggle"]').trigger('click')
    await flushPromises()
    await choose('minute', '指定')
    expect(field('minute').querySelectorAll('.el-checkbox.is-checked')).toHaveLength(0)
    wrapper.unmount()
  })

  it('refuses day and week both unspecified and leaves the box as it was', async () => {
    const wrapper = await open('* * * ? * ?')
    button('cron-apply').click()
    await flushPromises()
    expect(wrapper.emitted('update:modelValue')).toBeUndefined()
    expect(document.body.textContent).toContain('日期与星期不可以同时为“不指定”')
    wrapper.unmount()
  })
})
