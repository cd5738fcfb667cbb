import { afterEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'

let releaseQrCode
const getBindStatus = vi.fn(async () => ({ data: { status: 'WAITING' } }))
vi.mock('../login/api.js', () => ({
  wechatAppId: () => 'orvela',
  wechatApi: {
    getBindMpQrCode: vi.fn(
      () =>
        new Promise((resolve) => {
          releaseQrCode = () => resolve({ data: { ticket: 't1', qrCode: 'AAAA' } })
        }),
    ),
    getBindStatus,
    unbindWechat: vi.fn(),
  },
}))

const { default: BindWeChatBody } = await import('./BindWeChatBody.vue')

describe('WeChat binding panel', () => {
  afterEach(() => vi.useRealTimers())

  it('closed while its QR code is still loading, it never starts polling', async () => {
    vi.useFakeTimers()
    const wrapper = mount(BindWeChatBody, { props: { bindWechatFlag: 'NO' }, global: { plugins: [ElementPlus] } })
    wrapper.unmount()
    releaseQrCode()
    await vi.advanceTimersByTimeAsync(10 * 60 * 1000)
    expect(getBindStatus).not.toHaveBeenCalled()
  })

  it('polls every 2 s while it is open', async () => {
    vi.useFakeTimers()
    const wrapper = mount(BindWeChatBody, { props: { bindWechatFlag: 'NO' }, global: { plugins: [ElementPlus] } })
    releaseQrCode()
    await vi.advanceTimersByTimeAsync(4100)
    expect(getBindStatus).toHaveBeenCalledTimes(2)
    wrapper.unmount()
    await vi.advanceTimersByTimeAsync(60 * 1000)
    expect(getBindStatus).toHaveBeenCalledTimes(2)
  })
})
