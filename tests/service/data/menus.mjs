// The demo user's menu tree (`menuPermission`) and button permission codes (`buttonPermission`).
// Plain data: add a node here for every page that gets built. A node's `component` is the page's
// module path under web/modules ("system/view/user/list"), "#" for a level with children only.

const page = (entity, title, icon, pageName = 'list', moduleCode = 'system') => ({
  path: entity,
  name: `${moduleCode}-${entity}`,
  component: `${moduleCode}/view/${entity}/${pageName}`,
  meta: { title, icon },
  viewType: 'INTERNAL',
})

export const MENUS = [
  {
    path: '/desktop',
    name: 'Desktop',
    component: '#',
    redirect: '/desktop/index',
    meta: { title: '工作台', icon: 'ep:monitor', alwaysShow: false },
    viewType: 'INTERNAL',
    children: [
      {
        path: 'index',
        name: 'DesktopIndex',
        component: 'support/view/desktopTemplate/desktop',
        meta: { title: '工作台', icon: 'ep:monitor', affix: true, noCache: false },
        viewType: 'INTERNAL',
      },
    ],
  },
  {
    path: '/taskList',
    name: 'TaskListRoot',
    component: '#',
    meta: { title: '任务清单', icon: 'ep:finished', alwaysShow: false },
    viewType: 'INTERNAL',
    children: [
      {
        path: '',
        name: 'taskList',
        component: 'personaltask/view/taskList/taskList',
        meta: { title: '任务清单', icon: 'ep:finished' },
        viewType: 'INTERNAL',
      },
    ],
  },
  {
    path: '/assistive',
    name: 'Assistive',
    component: '#',
    redirect: '/assistive/task',
    meta: { title: '辅助功能', icon: 'ep:files', alwaysShow: true },
    viewType: 'INTERNAL',
    children: [page('task', '任务列表', 'ep:list', 'list', 'personaltask')],
  },
  {
    path: '/statistic',
    name: 'Statistic',
    component: '#',
    redirect: '/statistic/index',
    meta: { title: '统计', icon: 'ep:data-analysis', alwaysShow: false },
    viewType: 'INTERNAL',
    children: [
      {
        path: 'index',
        name: 'StatisticIndex',
        component: 'statistic/view/index',
        meta: { title: '统计', icon: 'ep:data-analysis' },
        viewType: 'INTERNAL',
      },
    ],
  },
  {
    path: '/mconfig',
    name: 'Mconfig',
    component: '#',
    redirect: '/mconfig/tavikConfig',
    meta: { title: '个人设置', icon: 'ep:user', alwaysShow: true },
    viewType: 'INTERNAL',
    children: [
      {
        path: 'tavikConfig',
        name: 'tavikConfig-modify',
        component: 'mconfig/view/tavikConfig/modify',
        meta: { title: '个人设置', icon: 'ep:setting' },
        viewType: 'INTERNAL',
      },
      { ...page('taskCategory', '任务类别', 'ep:collection-tag', 'list', 'mconfig'), name: 'taskCategory' },
    ],
  },
  {
    path: '/system',
    name: 'System',
    component: '#',
    redirect: '/system/user',
    meta: { title: '系统管理', icon: 'ep:setting', alwaysShow: true },
    viewType: 'INTERNAL',
    children: [
      page('user', '用户', 'ep:user'),
      page('userGroup', '用户组', 'ep:avatar', 'treeList'),
      page('organization', '组织机构', 'ep:office-building', 'treeList'),
      page('permissionItem', '权限项', 'ep:key', 'treeList'),
      page('dictionaryType', '字典类型', 'ep:notebook', 'treeList'),
      page('dictionaryItem', '字典项', 'ep:list', 'treeList'),
      page('param', '系统参数', 'ep:operation'),
      page('module', '模块', 'ep:grid'),
      page('queryPlan', '查询方案', 'ep:search'),
      page('log', '系统日志', 'ep:document'),
      page('systemManage', '系统管理', 'ep:tools'),
    ],
  },
]

// Page codes are module + ":" + entity; a button shows when the user holds code + ":" + action.
const ACTIONS = [
  'query', 'add', 'modify', 'remove', 'view', 'detail', 'addByCopy', 'enable', 'disable', 'export',
  'import', 'downloadImportTemplate', 'resetPassword', 'unlock', 'setTop', 'cancelTop', 'pause',
  'resume', 'execute', 'rebuildSystemCache', 'configPermission', 'configUser', 'addItem',
]

function pageCodes(nodes, out = []) {
  for (const node of nodes) {
    const m = /^(\w+)\/view\/(\w+)\//.exec(node.component || '')
    if (m) out.push(`${m[1]}:${m[2]}`)
    if (node.children) pageCodes(node.children, out)
  }
  return out
}

export const BUTTONS = [...new Set(pageCodes(MENUS))].flatMap((code) => ACTIONS.map((action) => `${code}:${action}`))
