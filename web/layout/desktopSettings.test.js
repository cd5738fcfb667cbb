import { describe, expect, it, vi } from 'vitest'
import { createDesktopSettings, DESKTOP_CONFIG_CHANGED } from './desktopSettings.js'

function setup({
  profile = { user: 'u', language: 'zh-CN', desktopConfig: '[1]' },
  getFails = false,
  saveFails = false,
} = {}) {
  const api = {
    get: vi.fn(() => (getFails ? Promise.reject(new Error('down')) : Promise.resolve({ data: profile }))),
    modify: vi.fn(() => (saveFails ? Promise.reject(new Error('down')) : Promise.resolve({}))),
  }
  const target = new EventTarget()
  const events = []
  target.addEventListener(DESKTOP_CONFIG_CHANGED, (e) => events.push(e))
  return { api, events, settings: createDesktopSettings({ api, target }) }
}

describe('desktop settings of the user menu', () => {
  it('hands the layout to the editor and writes back only the layout, then tells the desktop', async () => {
    const { api, events, settings } = setup()
    expect(await settings.open()).toBe('[1]')
    expect(await settings.save('[2]')).toBe(true)
    expect(api.modify).toHaveBeenCalledWith({ user: 'u', language: 'zh-CN', desktopConfig: '[2]' })
    expect(events).toHaveLength(1)
  })

  it('a profile without a layout opens the editor with an empty text', async () => {
    const { settings } = setup({ profile: { user: 'u' } })
    expect(await settings.open()).toBe('')
  })

  it.each([
    ['the profile could not be loaded', { getFails: true }],
    ['the save failed', { saveFails: true }],
  ])('nothing is announced when %s', async (_name, options) => {
    const { events, settings } = setup(options)
    await settings.open()
    expect(await settings.save('[2]')).toBe(false)
    expect(events).toHaveLength(0)
  })

  it('a failed load opens no editor and saving writes nothing', async () => {
    const { api, settings } = setup({ getFails: true })
    expect(await settings.open()).toBeNull()
    await settings.save('[2]')
    expect(api.modify).not.toHaveBeenCalled()
  })
})
