// The demo account of the stand-in service. Its password is a setting (ORVELA_DEMO_PASSWORD) so
// that no password sits in the code paths that check it; the default only serves local runs.
import { BUTTONS, MENUS } from './menus.mjs'

export const DEMO_ACCOUNT = 'demo'
export const DEMO_PASSWORD = process.env.ORVELA_DEMO_PASSWORD || 'demo-2026'

export function demoUser() {
  return {
    id: 'u-demo',
    account: DEMO_ACCOUNT,
    name: '演示用户',
    email: 'demo@example.invalid',
    status: 'NORMAL',
    forceChangePasswordFlag: 'NO',
  }
}

/** The sign-in answer: the user record with a session token, menus and button codes. */
export function signInRecord(user, token, buttons = BUTTONS) {
  return { ...user, token, menuPermission: MENUS, buttonPermission: buttons }
}
