// The account security record as the dialog assumes it before (or without) the service's answer.

export const RELOAD_AFTER_RENAME_MS = 800

export function emptyAccountRecord() {
  return { account: '', name: '', bindWechatFlag: 'NO', passwordSetFlag: 'YES', accountModifiedFlag: 'NO' }
}

export function accountCaptionOf(record) {
  return record?.accountModifiedFlag === 'YES' ? '账号（仅可修改一次，已使用）' : '账号（仅可修改一次）'
}
