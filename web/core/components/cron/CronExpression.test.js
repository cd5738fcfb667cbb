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

  it('refuses day and week both unspecified and leaves the box as it was', async () => {
    const wrapper = await open('* * * ? * ?')
    button('cron-apply').click()
    await flushPromises()
    expect(wrapper.emitted('update:modelValue')).toBeUndefined()
    expect(document.body.textContent).toContain('日期与星期不可以同时为“不指定”')
    wrapper.unmount()
  })
})
