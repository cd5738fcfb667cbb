import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import { installFakeShell } from '@/core/native/testing.js'
import CustomReminderDialog from './CustomReminderDialog.vue'
import { submitCustomReminder } from './customReminder.js'

let shell = null
beforeEach(() => {
  for (const level of ['info', 'warn', 'error']) vi.spyOn(console, level).mockImplementation(() => {})
})
afterEach(() => {
  shell?.remove()
  shell = null
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

function recordingToast() {
  const shown = []
  return { shown, toast: { warning: (t) => shown.push(['warning', t]), error: (t) => shown.push(['error', t]) } }
}

describe('submitCustomReminder', () => {
  it.each([
    ['success', undefined, true, []],
    ['a refusal text', 'minutes out of range', false, [['error', '设置提醒失败：minutes out of range']]],
    ['an error with a message', new Error('bad'), false, [['error', '设置提醒失败：bad']]],
    ['an empty refusal', '', false, [['error', '设置提醒失败：未知错误']]],
  ])('inside the shell with %s', async (_, failure, closes, toasts) => {
    shell = installFakeShell()
    if (failure !== undefined) shell.fail('set_custom_reminder', failure)
    const { shown, toast } = recordingToast()
    expect(await submitCustomReminder(10, toast)).toBe(closes)
    expect(shell.calls('set_custom_reminder')).toEqual([{ command: 'set_custom_reminder', args: { minutes: 10 } }])
    expect(shown).toEqual(toasts)
  })

  it.each([[0], [1441], [null], [5.5], ['10']])('%j minutes never reach the shell', async (minutes) => {
    shell = installFakeShell()
    expect(await submitCustomReminder(minutes, recordingToast().toast)).toBe(false)
    expect(shell.calls('set_custom_reminder')).toEqual([])
  })

  it('outside the shell says it needs the desktop program and closes', async () => {
    const { shown, toast } = recordingToast()
    expect(await submitCustomReminder(10, toast)).toBe(true)
    expect(shown).toEqual([['warning', '此功能仅在客户端应用中可用']])
  })
})

describe('CustomReminderDialog', () => {
  async function openDialog() {
    const wrapper = mount(CustomReminderDialog, { global: { plugins: [ElementPlus] }, attachTo: document.body })
    wrapper.vm.show()
    await flushPromises()
    const button = (text) =>
      [...document.body.querySelectorAll('.custom-reminder-dialog button')].find((b) => b.textContent.trim() === text)
    return { wrapper, button, input: () => document.body.querySelector('.custom-reminder-dialog input') }
  }

  it('starts at 10 minutes and "确定" asks the shell for that reminder, then closes', async () => {
    shell = installFakeShell()
    const { wrapper, button, input } = await openDialog()
    expect(document.body.querySelector('.custom-reminder-dialog').textContent).toContain(
      '提示：可设置 1-1440 分钟（最长24小时）',
    )
    expect(input().value).toBe('10')
    button('确定').click()
    await flushPromises()
    expect(shell.calls('set_custom_reminder')).toEqual([{ command: 'set_custom_reminder', args: { minutes: 10 } }])
    expect(wrapper.findComponent({ name: 'ElDialog' }).props('modelValue')).toBe(false)
    wrapper.unmount()
  })

  it.each([
    ['0', 1],
    ['1441', 1440],
  ])('typing %s is held to %i by the input limits', async (typed, kept) => {
    shell = installFakeShell()
    const { wrapper, button, input } = await openDialog()
    const field = input()
    field.value = typed
    field.dispatchEvent(new Event('input'))
    field.dispatchEvent(new Event('change'))
    await flushPromises()
    button('确定').click()
    await flushPromises()
    expect(shell.calls('set_custom_reminder')[0].args).toEqual({ minutes: kept })
    wrapper.unmount()
  })

  it('a refusal keeps the dialog open', async () => {
    shell = installFakeShell({ failures: { set_custom_reminder: 'no' } })
    const { wrapper, button } = await openDialog()
    button('确定').click()
    await flushPromises()
    expect(wrapper.findComponent({ name: 'ElDialog' }).props('modelValue')).toBe(true)
    wrapper.unmount()
  })
})
