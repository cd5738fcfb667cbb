// The demo user's menu tree (`menuPermission`) and button permission codes (`buttonPermission`).
// Plain data: add a node here for every page that gets built. A node's `component` is the page's
// module path under web/modules ("system/view/user/list"), "#" for a level with children only.

const page = (entity, title, icon, pageName = 'list', moduleCode = 'system') => ({
  path: entity,
  // Route names are the page's entity type: the tab cache matches them against component names.
  name: entity,
  component: `${moduleCode}/view/${entity}/${pageName}`,
  meta: { title, icon },
  viewType: 'INTERNAL',
})

// The home page ("/desktop/index", "桌面") is a fixed route of the page application, not a menu.
export const MENUS = [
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
    children: [
      page('task', '任务列表', 'ep:list', 'list', 'personaltask'),
      page('taskLog', '时间日志', 'ep:timer', 'list', 'tasklog'),
      // the log calendar's component is named listByLog: its route must bear that name to be kept alive
      { ...page('logList', '日志日历', 'ep:calendar', 'listByLog', 'tasklog'), name: 'listByLog' },
      { ...page('habitTemplate', '习惯模板', 'ep:collection', 'list', 'habit'), readOnlyForUsers: true },
    ],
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
    path: '/tool',
    name: 'Tool',
    component: '#',
    redirect: '/tool/tomatoClock',
    meta: { title: '专注', icon: 'ep:timer', alwaysShow: true },
    viewType: 'INTERNAL',
    children: [
      {
        path: 'tomatoClock',
        name: 'tomatoClock',
        component: 'tool/view/tomatoClock/index',
        meta: { title: '番茄钟', icon: 'ep:alarm-clock' },
        viewType: 'INTERNAL',
      },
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
      page('user', '用户', 'ep:user', 'treeList'),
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
      page('holiday', '节假日', 'ep:calendar', 'holidayCalendar', 'calendar'),
    ],
  },
  {
    path: '/notification',
    name: 'Notification',
    component: '#',
    redirect: '/notification/systemMessage',
    meta: { title: '消息', icon: 'ep:bell', alwaysShow: false },
    viewType: 'INTERNAL',
    children: [page('systemMessage', '系统消息', 'ep:bell', 'list', 'notification')],
  },
  {
    path: '/support',
    name: 'Support',
    component: '#',
    redirect: '/support/noticeViewList',
    meta: { title: '通告公告', icon: 'ep:notification', alwaysShow: false },
    viewType: 'INTERNAL',
    children: [
      {
        path: 'noticeViewList',
        name: 'noticeViewList',
        component: 'support/view/notice/noticeViewList',
        meta: { title: '通告公告', icon: 'ep:notification' },
        viewType: 'INTERNAL',
      },
      {
        path: 'noticeView',
        name: 'NoticeView',
        component: 'support/view/notice/noticeView',
        meta: {
          title: '通告详情',
          icon: 'ep:document',
          hidden: true,
          canTo: true,
          noCache: true,
          activeMenu: '/support/noticeViewList',
        },
        viewType: 'INTERNAL',
      },
      // Content and desktop administration: only administrators see these (see permissions.mjs).
      { ...page('notice', '通告管理', 'ep:edit-pen', 'list', 'support'), administration: true },
      { ...page('portlet', '组件', 'ep:menu', 'list', 'support'), administration: true },
      { ...page('portletParam', '组件参数', 'ep:operation', 'list', 'support'), administration: true },
      { ...page('desktopTemplate', '桌面模板', 'ep:monitor', 'list', 'support'), administration: true },
      { ...page('contentTemplate', '内容模板', 'ep:document-copy', 'list', 'support'), administration: true },
      { ...page('serialNo', '流水号', 'ep:sort', 'list', 'support'), administration: true },
    ],
  },
  {
    path: '/personaltask',
    name: 'Personaltask',
    component: '#',
    redirect: '/personaltask/listByCalendar',
    meta: { title: '任务', icon: 'ep:calendar', alwaysShow: true },
    viewType: 'INTERNAL',
    children: [
      {
        path: 'listByCalendar',
        name: 'listByCalendar',
        component: 'personaltask/view/taskList/listByCalendar',
        meta: { title: '任务日历', icon: 'ep:calendar' },
        viewType: 'INTERNAL',
      },
      {
        path: 'listByStatus',
        name: 'listByStatus',
        component: 'personaltask/view/taskList/listByStatus',
        meta: { title: '任务看板', icon: 'ep:grid' },
        viewType: 'INTERNAL',
      },
      {
        path: 'quadrantBoard',
        name: 'QuadrantBoard',
        component: 'personaltask/view/task/quadrantBoard',
        meta: { title: '任务四象限', icon: 'ep:menu' },
        viewType: 'INTERNAL',
      },
    ],
  },
  {
    path: '/weekPlan',
    name: 'WeekPlan',
    component: '#',
    redirect: '/weekPlan/index',
    meta: { title: '周计划', icon: 'ep:data-analysis', alwaysShow: false },
    viewType: 'INTERNAL',
    children: [
      {
        path: 'index',
        name: 'weekPlanPage',
        component: 'personaltask/view/taskList/weekPlanPage',
        meta: { title: '周计划', icon: 'ep:data-analysis' },
        viewType: 'INTERNAL',
      },
    ],
  },
  {
    path: '/anniversary',
    name: 'Anniversary',
    component: '#',
    redirect: '/anniversary/anniversary',
    meta: { title: '纪念日', icon: 'ep:present', alwaysShow: false },
    viewType: 'INTERNAL',
    children: [page('anniversary', '纪念日', 'ep:present', 'list', 'anniversary')],
  },
  {
    path: '/habit',
    name: 'Habit',
    component: '#',
    redirect: '/habit/habitList',
    meta: { title: '习惯', icon: 'ep:medal', alwaysShow: true },
    viewType: 'INTERNAL',
    children: [
      { ...page('habitList', '习惯养成与戒除', 'ep:finished', 'list', 'habit'), component: 'habit/view/habit/list' },
      {
        ...page('habitAllList', '习惯清单', 'ep:tickets', 'list', 'habit'),
        component: 'habit/view/habit/habitAllList',
      },
      { ...page('habitBadge', '荣誉墙', 'ep:trophy', 'index', 'habit') },
    ],
  },
  {
    path: '/goal',
    name: 'Goal',
    component: '#',
    redirect: '/goal/goal',
    meta: { title: '目标', icon: 'ep:aim', alwaysShow: false },
    viewType: 'INTERNAL',
    children: [page('goal', '目标', 'ep:aim', 'index', 'goal')],
  },
  {
    path: '/dailyNote',
    name: 'DailyNote',
    component: '#',
    redirect: '/dailyNote/note',
    meta: { title: '日悟', icon: 'ep:notebook', alwaysShow: false },
    viewType: 'INTERNAL',
    children: [page('note', '日悟', 'ep:notebook', 'list', 'dailynote')],
  },
  {
    path: '/learning',
    name: 'Learning',
    component: '#',
    redirect: '/learning/learningSeries',
    meta: { title: '学习', icon: 'ep:reading', alwaysShow: true },
    viewType: 'INTERNAL',
    children: [
      ...[
        ['learningSeries', 'series', 'learningSeries/list', '学习系列', 'ep:collection'],
        ['learningReview', 'reviewIndex', 'learningReview/index', '今日复习', 'ep:refresh'],
        ['weeklyReport', 'weeklyReport', 'learningReport/weeklyReport', '学习周报', 'ep:data-line'],
        ['reviewStatistics', 'reviewStatistics', 'learningReview/statistics', '复习统计', 'ep:pie-chart'],
        ['favorite', 'learningFavorite', 'learningFavorite/index', '我的收藏', 'ep:star'],
      ].map(([path, name, view, title, icon]) => ({
        path,
        name,
        component: `learning/view/${view}`,
        meta: { title, icon },
        viewType: 'INTERNAL',
      })),
      // Pages opened from the ones above, one tab per record.
      ...[
        [
          'learningSeriesDetail',
          'learningSeriesDetail',
          'learningSeries/detail',
          '系列详情',
          '/learning/learningSeries',
        ],
        ['learningItemDetail', 'learningItemDetail', 'learningItem/detail', '学习项目', '/learning/learningSeries'],
        ['reviewCard', 'reviewCard', 'learningReview/review', '复习卡片', '/learning/learningReview'],
      ].map(([path, name, view, title, activeMenu]) => ({
        path,
        name,
        component: `learning/view/${view}`,
        meta: { title, icon: 'ep:document', hidden: true, canTo: true, activeMenu },
        viewType: 'INTERNAL',
      })),
    ],
  },
  {
    path: '/review',
    name: 'Review',
    component: '#',
    redirect: '/review/review',
    meta: { title: '复盘', icon: 'ep:data-analysis', alwaysShow: false },
    viewType: 'INTERNAL',
    children: [page('review', '复盘', 'ep:data-analysis', 'list', 'review')],
  },
  // Low-code configuration: entities, the button templates and the sample entity in the menu;
  // the pages opened from them (an entity's models and views, a model's properties, the view
  // configuration pages and the form designer) routable but hidden.
  {
    path: '/entityconfig',
    name: 'Entityconfig',
    component: '#',
    redirect: '/entityconfig/entity',
    meta: { title: '低代码配置', icon: 'ep:operation', alwaysShow: true },
    viewType: 'INTERNAL',
    administration: true,
    children: [
      page('entity', '实体', 'ep:grid', 'list', 'entityconfig'),
      page('viewButtonTemplate', '按钮模板', 'ep:tools', 'list', 'entityconfig'),
      { ...page('template', '示例实体', 'ep:document', 'list', 'entityconfig'), name: 'entityTemplate' },
      ...[
        ['configEntity', 'entity/configEntity', '实体配置', '/entityconfig/entity'],
        ['entityModel', 'entityModel/list', '数据模型', '/entityconfig/entity'],
        ['entityView', 'entityView/list', '视图', '/entityconfig/entity'],
        ['entityModelProperty', 'entityModelProperty/list', '模型属性', '/entityconfig/entity'],
        ['listViewConfig', 'entityViewConfig/listView/index', '列表视图配置', '/entityconfig/entity'],
        ['detailViewConfig', 'entityViewConfig/detailView/index', '详情视图配置', '/entityconfig/entity'],
        ['advanceViewConfig', 'entityViewConfig/advanceView/index', '高级配置', '/entityconfig/entity'],
      ].map(([path, view, title, activeMenu]) => ({
        path,
        name: path,
        component: `entityconfig/view/${view}`,
        meta: { title, icon: 'ep:setting', hidden: true, canTo: true, activeMenu },
        viewType: 'INTERNAL',
      })),
    ],
  },
  {
    path: '/scheduler',
    name: 'Scheduler',
    component: '#',
    redirect: '/scheduler/schedulerJob',
    meta: { title: '调度管理', icon: 'ep:timer', alwaysShow: true },
    viewType: 'INTERNAL',
    administration: true,
    children: [
      page('schedulerJob', '调度任务', 'ep:alarm-clock', 'list', 'scheduler'),
      page('schedulerJobParam', '调度任务参数', 'ep:tickets', 'list', 'scheduler'),
      page('job', '任务', 'ep:cpu', 'list', 'scheduler'),
      page('jobParam', '任务参数', 'ep:list', 'list', 'scheduler'),
    ],
  },
  // Back office: the server's state and the service's use; then the media-to-text tools.
  {
    path: '/monitor',
    name: 'Monitor',
    component: '#',
    redirect: '/monitor/systemMonitor',
    meta: { title: '运维监控', icon: 'ep:monitor', alwaysShow: true },
    viewType: 'INTERNAL',
    children: [page('systemMonitor', '系统监控', 'ep:cpu', 'list', 'monitor')],
  },
  {
    path: '/ops',
    name: 'Ops',
    component: '#',
    redirect: '/ops/dashboard',
    meta: { title: '运营分析', icon: 'ep:trend-charts', alwaysShow: true },
    viewType: 'INTERNAL',
    children: [
      ...[
        ['dashboard', 'OpsDashboard', '运营总览', 'ep:odometer'],
        ['userGrowth', 'OpsUserGrowth', '用户增长', 'ep:user'],
        ['retention', 'OpsRetention', '留存分析', 'ep:refresh-right'],
        ['userActivity', 'OpsUserActivity', '活跃度分析', 'ep:data-line'],
        ['moduleUsage', 'OpsModuleUsage', '功能使用分析', 'ep:pie-chart'],
        ['participationDepth', 'OpsParticipationDepth', '参与深度分析', 'ep:histogram'],
        ['userPortrait', 'OpsUserPortrait', '用户画像', 'ep:avatar'],
      ].map(([path, name, title, icon]) => ({
        path,
        name,
        component: `ops/view/${path}/index`,
        meta: { title, icon },
        viewType: 'INTERNAL',
      })),
      // Opened from the participation and portrait tables; the old feature-usage entry moves on.
      {
        path: 'userDetail',
        name: 'OpsUserDetail',
        component: 'ops/view/userDetail/index',
        meta: { title: '用户详情', icon: 'ep:user', hidden: true, canTo: true, activeMenu: '/ops/userPortrait' },
        viewType: 'INTERNAL',
      },
      {
        path: 'functionUsage',
        name: 'OpsFunctionUsage',
        component: 'ops/view/functionUsage/index',
        meta: { title: '功能使用', icon: 'ep:pie-chart', hidden: true },
        viewType: 'INTERNAL',
      },
    ],
  },
  {
    path: '/contentextraction',
    name: 'Contentextraction',
    component: '#',
    redirect: '/contentextraction/extraction',
    meta: { title: '音视频转文字', icon: 'ep:video-camera', alwaysShow: true },
    viewType: 'INTERNAL',
    children: [
      ...[
        [
          'extraction',
          'shortVedioContentExtraction',
          'shortVedioContentExtraction/extraction',
          '短视频提取',
          'ep:video-play',
        ],
        ['list', 'shortVedioContentExtractionList', 'shortVedioContentExtraction/list', '提取记录', 'ep:document'],
        ['asr', 'asr', 'asr/index', '语音识别', 'ep:microphone'],
        ['upload', 'shortVedioContentExtractionUpload', 'shortVedioContentExtraction/upload', '文件上传', 'ep:upload'],
      ].map(([path, name, view, title, icon]) => ({
        path,
        name,
        component: `contentextraction/view/${view}`,
        meta: { title, icon },
        viewType: 'INTERNAL',
      })),
    ],
  },
  {
    path: '/taskPlanning',
    name: 'TaskPlanning',
    component: '#',
    redirect: '/taskPlanning/listByTask',
    meta: { title: '任务规划', icon: 'ep:calendar', alwaysShow: true },
    viewType: 'INTERNAL',
    children: [
      ['listByTask', 'ListByCalendar', '空白日历', 'ep:calendar'],
      ['collectionBox', 'collectionBox', '收集箱', 'ep:collection-tag'],
      ['longTermTaskList', 'longTermTaskList', '长期任务', 'ep:timer'],
    ].map(([path, name, title, icon]) => ({
      path,
      name,
      component: `personaltask/view/taskList/${path}`,
      meta: { title, icon },
      viewType: 'INTERNAL',
    })),
  },
]

// Page codes are module + ":" + entity; a button shows when the user holds code + ":" + action.
export const ACTIONS = [
  'query',
  'add',
  'modify',
  'remove',
  'view',
  'detail',
  'addByCopy',
  'enable',
  'disable',
  'export',
  'import',
  'downloadImportTemplate',
  'resetPassword',
  'unlock',
  'setTop',
  'cancelTop',
  'pause',
  'resume',
  'execute',
  'rebuildSystemCache',
  'configPermission',
  'configUser',
  'configUserGroup',
  'configItem',
  'addItem',
  'setAllRead',
  'configParam',
  'pauseAll',
  'resumeAll',
  'generateTable',
  'generateCode',
  'config',
  'configModelProperty',
  'configModelDataPermission',
  'configView',
  'advanceConfig',
]

// Actions that only read: what users hold on the pages of records they share but do not keep.
export const READ_ACTIONS = ['query', 'view', 'detail']

/**
 * Page codes of the nodes marked `readOnlyForUsers`: records every user reads (the habit templates
 * behind the template selector) but only administrators add, change or delete.
 */
export function readOnlyPageCodes(nodes = MENUS, out = new Set()) {
  for (const node of nodes) {
    if (node.readOnlyForUsers) pageCodes([node]).forEach((code) => out.add(code))
    if (node.children) readOnlyPageCodes(node.children, out)
  }
  return out
}

export function pageCodes(nodes, out = []) {
  for (const node of nodes) {
    const m = /^(\w+)\/view\/(\w+)\//.exec(node.component || '')
    if (m) out.push(`${m[1]}:${m[2]}`)
    if (node.children) pageCodes(node.children, out)
  }
  return out
}

// The holiday page checks the codes of the system module ("system:holiday:add").
// The view fields, buttons and data-permission rules are edited on the low-code pages.
const LOWCODE_PAGE_CODES = [
  'viewQueryCondition',
  'viewQueryResult',
  'viewProperty',
  'viewButton',
  'entityModelDataPermission',
].map((e) => `entityconfig:${e}`)
const EXTRA_PAGE_CODES = ['system:holiday', ...LOWCODE_PAGE_CODES]

export const BUTTONS = [...new Set([...pageCodes(MENUS), ...EXTRA_PAGE_CODES])].flatMap((code) =>
  ACTIONS.map((action) => `${code}:${action}`),
)
