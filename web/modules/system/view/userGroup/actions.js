// Row actions of the user-group list beyond the generated ones, under "system:userGroup:" + code.
export const configUser = {
  label: '用户',
  code: 'configUser',
  run: (row, { page }) => page.configUser(row),
}

export const configPermission = {
  label: '权限',
  code: 'configPermission',
  run: (row, { page }) => page.configPermission(row),
}
