// The table entries of the two account objects the sign-in pages call (the user's sign-in and
// password operations, the user settings' password change). They live apart from the whole table
// so the sign-in screen loads these two and not every endpoint; the table places them in its tree.
import { get, post, put } from './factory.js'
import { ENABLE_DISABLE, EXCEL_IMPORT, EXCEL_TEMPLATE, exportExcel } from './fragments.js'

export const USER_ENTRY = {
  serveUrl: '/system/user/',
  template: true,
  ops: {
    ...ENABLE_DISABLE,
    resetPassword: put('{id}/resetPassword', 'id'),
    selfResetPassword: put('selfResetPassword', 'code password', { query: 'code password' }),
    unlock: put('{id}/unlock', 'id'),
    changePassword: put('changePassword', 'userId oldPassword newPassword', {
      body: ['userId', 'oldPassword', 'newPassword'],
    }),
    getUserByUserGroupId: get('userGroup/{groupId}', 'groupId params'),
    getUserGroup: get('{id}/getUserGroup', 'id'),
    saveUserGroup: put('{id}/saveUserGroup', 'id data'),
    // The service reads the credentials from the query; the body carries them too.
    login: post('login', 'username password', { query: 'username password', body: ['username', 'password'] }),
    logout: post('logout'),
    getUser: get('getUser', 'params'),
    ...EXCEL_TEMPLATE,
    ...EXCEL_IMPORT,
    ...exportExcel('用户'),
    retrievePassword: post('retrievePassword', 'email', { query: 'email' }),
    getAccoutByCode: get('getAccoutByCode', 'code'),
  },
}

export const USER_CONFIG_ENTRY = {
  serveUrl: '/mconfig/userConfig/',
  template: true,
  ops: {
    getOrInit: get('getOrInit'),
    changePassword: put('changePassword', 'account password', { query: 'account password' }),
    getAccountSecurity: get('getAccountSecurity'),
    modifyAccount: put('modifyAccount', 'data'),
  },
}
