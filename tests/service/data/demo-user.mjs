// The demo account of the stand-in service. Its password is a setting (ORVELA_DEMO_PASSWORD) so
// that no password sits in the code paths that check it; the default only serves local runs.

export const DEMO_ACCOUNT = 'demo'
export const DEMO_PASSWORD = process.env.ORVELA_DEMO_PASSWORD || 'demo-2026'

export function demoUser() {
  return {
    id: 'u-demo',
    account: DEMO_ACCOUNT,
    name: '演示用户',
    // every user belongs to an organisation: the head office of the demo data
    organization: 'org-hq',
    email: 'demo@example.invalid',
    status: 'NORMAL',
    forceChangePasswordFlag: 'NO',
  }
}

/**
 * The sign-in answer: the user record with a session token and what the user may see and do
 * (`access`: {menuPermission, buttonPermission} of `service.permissions.accessOf(user)`).
 */
export function signInRecord(user, token, access) {
  return { ...user, token, ...access }
}
