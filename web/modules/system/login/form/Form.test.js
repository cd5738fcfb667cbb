import { describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import Form from './Form.vue'

const full = { span: 24 }
const mountForm = (schema) => mount(Form, { props: { schema, labelWidth: '80px' }, attachTo: document.body })

describe('schema form fields', () => {
  it('draws text and password fields at once: the sign-in form waits for no widget chunk', () => {
    const wrapper = mountForm([
      { field: 'username', label: '用户名', component: 'Input', colProps: full },
      { field: 'password', label: '密码', component: 'InputPassword', colProps: full },
    ])
    expect(wrapper.find('[data-field="username"] input').exists()).toBe(true)
    expect(wrapper.find('[data-field="password"] input[type="password"]').exists()).toBe(true)
    wrapper.unmount()
  })

  it('draws the less common widgets once their chunk came, with options and the model bound', async () => {
    const wrapper = mountForm([
      {
        field: 'gender',
        label: '性别',
        component: 'Radio',
        value: 'f',
        colProps: full,
        componentProps: {
          options: [
            { name: '男', code: 'm' },
            { name: '女', code: 'f' },
          ],
          optionsAlias: { labelField: 'name', valueField: 'code' },
        },
      },
      { field: 'on', label: '开关', component: 'Switch', value: true, colProps: full },
      { field: 'tip', label: '提示', component: 'Input', labelMessage: '说明文字', colProps: full },
    ])
    await vi.waitFor(() => expect(wrapper.findAll('[data-field="gender"] .el-radio')).toHaveLength(2))
    const radios = wrapper.findAll('[data-field="gender"] .el-radio')
    expect(radios.map((r) => r.text())).toEqual(['男', '女'])
    expect(radios[1].classes()).toContain('is-checked')
    await radios[0].find('input').setValue(true)
    expect(wrapper.vm.formModel.gender).toBe('m')
    await vi.waitFor(() => expect(wrapper.find('[data-field="on"] .el-switch.is-checked').exists()).toBe(true))
    await vi.waitFor(() => expect(wrapper.find('[data-field="tip"] .form-label-tip').exists()).toBe(true))
    wrapper.unmount()
  })
})
