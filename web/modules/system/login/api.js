// Service calls of the sign-in pages and the account dialog that the shared API objects lack.
import { defineApi, get, post, put } from '@/core/api/define.js'

/**
 * The WeChat official-account identifier of this deployment (build setting
 * VITE_ORVELA_WECHAT_APP_ID); it only names the account in the service's addresses.
 */
export function wechatAppId() {
  try {
    return import.meta.env?.VITE_ORVELA_WECHAT_APP_ID || 'orvela'
  } catch {
    return 'orvela'
  }
}

// Calls after which the page shows its own, more specific message instead of the service's.
const QUIET = { request: { showInfo: false } }

export const accountApi = defineApi('/system/user/', {
  register: post('register', 'data'),
  retrievePassword: post('retrievePassword', 'email', { query: 'email', ...QUIET }),
  // The sign-out of the sign-in pages is a GET; the shared user object's POST stays for others.
  logout: get('logout'),
})

export const wechatApi = defineApi('/wx/wxUser/', {
  getMpQrCode: get('{appId}/getMpQrCode', 'appId uuid source'),
  loginByWechat: get('loginByWechat', 'uuid source'),
  getBindMpQrCode: get('{appId}/getBindMpQrCode', 'appId'),
  getBindStatus: get('{appId}/getBindStatus', 'appId ticket'),
  unbindWechat: post('{appId}/unbindWechat', 'appId', QUIET),
})

export const accountSecurityApi = defineApi('/mconfig/userConfig/', {
  getAccountSecurity: get('getAccountSecurity'),
  modifyAccount: put('modifyAccount', 'data', QUIET),
})
