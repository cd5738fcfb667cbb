// Row actions of the user list beyond the generated ones: group membership, password reset and
// unlocking. Each runs under the permission code "system:user:" + its code.
import { confirmThen } from '@/core/mixins/feedback.js'

export const configUserGroup = {
  label: '用户组',
  code: 'configUserGroup',
  run: (row, { page }) => page.configUserGroup(row),
}

// The list stays as it is: nothing it shows changes.
export const resetPassword = {
  label: '重置密码',
  code: 'resetPassword',
  run: (row, { list }) => confirmThen('是否重置密码？', () => list.api.resetPassword(row.id)),
}

// The list reloads so that 锁定时间 empties.
export const unlock = {
  label: '手工解锁',
  code: 'unlock',
  run: async (row, { list }) => {
    if (await confirmThen('是否解锁账号？', () => list.api.unlock(row.id))) await list.refresh()
  },
}
