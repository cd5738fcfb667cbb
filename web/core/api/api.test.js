import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createService } from '@/core/request/client.js'
import { createRequest } from '@/core/request/facade.js'
import { createFakeTransport } from '@/core/request/testing/fake-transport.js'
import { buildApi, findApiIn } from './build.js'
import { API_TABLE, COMMON_METHOD } from './table.js'

const ANSWERS = new Map() // "METHOD /path" -> answer, for the fallback cases

function harness() {
  const transport = createFakeTransport((sent) => {
    const answer = ANSWERS.get(`${sent.method} ${sent.path}`) ?? ANSWERS.get('default')
    return typeof answer === 'function' ? answer(sent) : answer || { status: 200, data: { data: null, message: '' } }
  })
  const toast = vi.fn()
  const service = createService({
    getToken: () => 't',
    isDesktop: () => false,
    toast,
    onUnauthorized: vi.fn(),
    adapter: transport.adapter,
  })
  const downloads = []
  const download = vi.fn(async (options) => {
    downloads.push(options)
  })
  const request = createRequest(service, { toast, download, saveText: vi.fn() })
  return { ...buildApi(request), sent: transport.sent, downloads, toast }
}

let h
beforeEach(() => {
  vi.useFakeTimers()
  vi.setSystemTime(new Date('2026-12-14T09:30:05+08:00'))
  ANSWERS.clear()
  h = harness()
})
afterEach(() => vi.useRealTimers())

function operation(name) {
  const [first, ...rest] = name.split('.')
  if (first === 'voice') return h.voice[rest[0]][rest[1]]
  if (first === 'loose') return h.loose[rest[0]]
  return h.api[first][rest[0]][rest[1]]
}

/** What one call sent: "VERB /path?query" (without the "/pro" prefix), the body, a download's file. */
async function call(name, args) {
  await operation(name)(...args)
  if (h.downloads.length) {
    const d = h.downloads[0]
    return { line: `DOWNLOAD ${d.url}`, params: d.params, file: d.fileName }
  }
  const s = h.sent[0]
  return { line: `${s.method} ${s.path.replace(/^\/pro/, '')}${s.search}`, body: s.body, responseType: s.responseType }
}

const fd = new FormData()
const B = (body) => ({ body })

// Every operation of its own (the template's are checked below for every object that has it).
// [operation, arguments, "VERB /path?query", {body | params | file | responseType}]
const OWN_OPERATIONS = [
  // system
  ['system.log.page', [{ pageNum: 1 }], 'GET /system/log/page?pageNum=1'],
  ['system.log.get', [5], 'GET /system/log/5'],
  // administrators may delete log entries, several at once
  ['system.log.remove', [['l1', 'l2']], 'DELETE /system/log/l1,l2,'],
  ['system.organization.tree', [], 'GET /system/organization/tree'],
  ['system.organization.cascader', [], 'GET /system/organization/cascader'],
  ['system.organization.enable', [3], 'PUT /system/organization/3/enable'],
  ['system.organization.disable', [3], 'PUT /system/organization/3/disable'],
  [
    'system.organization.downloadImportTemplate',
    [],
    'DOWNLOAD /system/organization/downloadImportTemplate',
    { file: undefined },
  ],
  ['system.organization.import', [fd], 'POST /system/organization/importExcel', B(fd)],
  [
    'system.organization.export',
    [{ name: 'x' }],
    'DOWNLOAD /system/organization/exportExcel',
    { params: { name: 'x' }, file: '组织机构20261214093005.xlsx' },
  ],
  ['system.user.enable', [7], 'PUT /system/user/7/enable'],
  ['system.user.disable', [7], 'PUT /system/user/7/disable'],
  ['system.user.resetPassword', [7], 'PUT /system/user/7/resetPassword'],
  ['system.user.selfResetPassword', ['c1', 'p&w'], 'PUT /system/user/selfResetPassword?code=c1&password=p%26w'],
  ['system.user.unlock', [7], 'PUT /system/user/7/unlock'],
  [
    'system.user.changePassword',
    [7, 'o', 'n'],
    'PUT /system/user/changePassword',
    B({ userId: 7, oldPassword: 'o', newPassword: 'n' }),
  ],
  ['system.user.getUserByUserGroupId', [4, { pageNum: 2 }], 'GET /system/user/userGroup/4?pageNum=2'],
  ['system.user.getUserGroup', [7], 'GET /system/user/7/getUserGroup'],
  ['system.user.saveUserGroup', [7, [1, 2]], 'PUT /system/user/7/saveUserGroup', B([1, 2])],
  [
    'system.user.login',
    ['ann', 'a&b#c+d%'],
    'POST /system/user/login?username=ann&password=a%26b%23c%2Bd%25',
    B({ username: 'ann', password: 'a&b#c+d%' }),
  ],
  ['system.user.logout', [], 'POST /system/user/logout'],
  ['system.user.getUser', [{ q: 1 }], 'GET /system/user/getUser?q=1'],
  ['system.user.downloadImportTemplate', [], 'DOWNLOAD /system/user/downloadImportTemplate'],
  ['system.user.import', [fd], 'POST /system/user/importExcel', B(fd)],
  ['system.user.export', [{}], 'DOWNLOAD /system/user/exportExcel', { file: '用户20261214093005.xlsx' }],
  ['system.user.retrievePassword', ['a@b.c'], 'POST /system/user/retrievePassword?email=a%40b.c'],
  ['system.user.getAccoutByCode', ['k'], 'GET /system/user/getAccoutByCode?code=k'],
  ['system.permissionItem.tree', [], 'GET /system/permissionItem/tree'],
  ['system.permissionItem.enable', [1], 'PUT /system/permissionItem/1/enable'],
  ['system.permissionItem.disable', [1], 'PUT /system/permissionItem/1/disable'],
  ['system.userGroup.tree', [], 'GET /system/userGroup/tree'],
  ['system.userGroup.cascader', [], 'GET /system/userGroup/cascader'],
  ['system.userGroup.enable', [1], 'PUT /system/userGroup/1/enable'],
  ['system.userGroup.disable', [1], 'PUT /system/userGroup/1/disable'],
  ['system.userGroup.batchRemoveUser', [2, ['u1']], 'PUT /system/userGroup/2/user', B(['u1'])],
  ['system.userGroup.addUser', [2, ['u1']], 'POST /system/userGroup/2/user', B(['u1'])],
  ['system.userGroup.getPermission', [2], 'GET /system/userGroup/2/getPermission'],
  ['system.userGroup.savePermission', [2, { p: 1 }], 'PUT /system/userGroup/2/savePermission', B({ p: 1 })],
  ['system.userGroup.getByIdList', [{ ids: '1,2' }], 'GET /system/userGroup/getByIdList?ids=1%2C2'],
  ['system.dictionaryType.tree', [], 'GET /system/dictionaryType/tree'],
  ['system.dictionaryType.getByCode', ['Status'], 'GET /system/dictionaryType/getByCode/Status'],
  ['system.dictionaryType.saveItem', [3, { code: 'A' }], 'POST /system/dictionaryType/3/item', B({ code: 'A' })],
  ['system.dictionaryType.getItem', ['TaskStatus'], 'GET /system/dictionaryType/getItem?code=TaskStatus'],
  // dictionary codes are encoded wherever they go: a query value or one path segment
  ['system.dictionaryType.getItem', ['a&b'], 'GET /system/dictionaryType/getItem?code=a%26b'],
  ['system.dictionaryType.getItem', ['x=1#frag y'], 'GET /system/dictionaryType/getItem?code=x%3D1%23frag%20y'],
  ['system.dictionaryType.getByCode', ['a/b?c#d'], 'GET /system/dictionaryType/getByCode/a%2Fb%3Fc%23d'],
  ['system.dictionaryItem.enable', [1], 'PUT /system/dictionaryItem/1/enable'],
  ['system.dictionaryItem.disable', [1], 'PUT /system/dictionaryItem/1/disable'],
  ['system.userProfile.get', [], 'GET /system/userProfile/'],
  ['system.systemManage.rebuildSystemCache', [], 'PUT /system/systemManage/rebuildSystemCache'],
  ['system.systemManage.getUniqueId', [], 'GET /system/systemManage/getUniqueId'],
  // support
  ['support.notice.enable', [1], 'PUT /support/notice/1/enable'],
  ['support.notice.disable', [1], 'PUT /support/notice/1/disable'],
  ['support.notice.setTop', [1], 'PUT /support/notice/1/setTop'],
  ['support.notice.cancelTop', [1], 'PUT /support/notice/1/cancelTop'],
  ['support.notice.portlet', [{ n: 5 }], 'GET /support/notice/portlet?n=5'],
  ['support.notice.updateReadCount', [1], 'PUT /support/notice/1/updateReadCount?showInfo=false'],
  ['support.notice.view', [1], 'GET /support/notice/1/view'],
  ['support.notice.viewList', [{ n: 5 }], 'GET /support/notice/viewList?n=5'],
  ['support.attachment.download', [9], 'DOWNLOAD /support/attachment/9/download'],
  ['support.attachment.mergeChunks', [{ id: 1 }], 'POST /support/attachment/mergeChunks', B({ id: 1 })],
  ['support.attachment.uploadImage', [fd], 'POST /support/attachment/uploadImage', B(fd)],
  ['support.portlet.enable', [1], 'PUT /support/portlet/1/enable'],
  ['support.portlet.disable', [1], 'PUT /support/portlet/1/disable'],
  ['support.portlet.getPortletList', [], 'GET /support/portlet/getPortletList'],
  ['support.desktopTemplate.enable', [1], 'PUT /support/desktopTemplate/1/enable'],
  ['support.desktopTemplate.disable', [1], 'PUT /support/desktopTemplate/1/disable'],
  // entityconfig
  ['entityconfig.entity.generateTable', [1], 'POST /entityconfig/entity/generateTable/1'],
  ['entityconfig.entity.generateCode', [1], 'POST /entityconfig/entity/generateCode/1'],
  [
    'entityconfig.entityModelDataPermission.getOrInit',
    [4],
    'GET /entityconfig/entityModelDataPermission/getOrInit?modelId=4',
  ],
  [
    'entityconfig.entityModelDataPermission.generateSqlPart',
    [4, { r: 1 }],
    'POST /entityconfig/entityModelDataPermission/4/generateSqlPart',
    B({ r: 1 }),
  ],
  ['entityconfig.entityModelProperty.getFullPropertyList', [4], 'GET /entityconfig/entityModelProperty/4/list'],
  [
    'entityconfig.entityModelProperty.getFullPropertyListForFilter',
    [4],
    'GET /entityconfig/entityModelProperty/4/getFullPropertyListForFilter',
  ],
  [
    'entityconfig.entityModelProperty.getFullPropertyListForFilterByEntityModelCode',
    ['task'],
    'GET /entityconfig/entityModelProperty/getFullPropertyListForFilterByEntityModelCode/task',
  ],
  [
    'entityconfig.entityView.updateAdvanceConfig',
    [{ a: 1 }],
    'PUT /entityconfig/entityView/updateAdvanceConfig',
    B({ a: 1 }),
  ],
  [
    'entityconfig.viewButton.listByViewAndType',
    [2, 'ROW'],
    'GET /entityconfig/viewButton/2/listByViewAndType?buttonType=ROW',
  ],
  [
    'entityconfig.viewButton.updateButtonSort',
    [2, [3, 1]],
    'PUT /entityconfig/viewButton/2/updateButtonSort',
    B([3, 1]),
  ],
  ['entityconfig.viewButton.clear', [2, 'ROW'], 'DELETE /entityconfig/viewButton/2/ROW/clear'],
  [
    'entityconfig.viewButton.addFromTemplate',
    [2, 'ROW', ['b']],
    'POST /entityconfig/viewButton/2/ROW/addFromTemplate/',
    B(['b']),
  ],
  ...['viewQueryCondition', 'viewQueryResult', 'viewProperty'].flatMap((o) => [
    [`entityconfig.${o}.listByView`, [2], `GET /entityconfig/${o}/2/list`],
    [`entityconfig.${o}.updateSort`, [2, [5, 4]], `PUT /entityconfig/${o}/2/updateSort`, B([5, 4])],
    [`entityconfig.${o}.addFromModelProperty`, [2, 'name'], `POST /entityconfig/${o}/2/addFromModelProperty/name`],
    [`entityconfig.${o}.clear`, [2], `DELETE /entityconfig/${o}/2/clear`],
    [`entityconfig.${o}.addBatchFromModelProperty`, [2], `POST /entityconfig/${o}/2/addBatchFromModelProperty`],
  ]),
  // scheduler, notification
  ['scheduler.schedulerJob.pause', [1], 'PUT /scheduler/schedulerJob/1/pause'],
  ['scheduler.schedulerJob.resume', [1], 'PUT /scheduler/schedulerJob/1/resume'],
  ['scheduler.schedulerJob.pauseAll', [], 'PUT /scheduler/schedulerJob/pauseAll'],
  ['scheduler.schedulerJob.resumeAll', [], 'PUT /scheduler/schedulerJob/resumeAll'],
  ['scheduler.schedulerJob.execute', [1], 'PUT /scheduler/schedulerJob/1/execute'],
  ['scheduler.job.enable', [1], 'PUT /scheduler/job/1/enable'],
  ['scheduler.job.disable', [1], 'PUT /scheduler/job/1/disable'],
  ['notification.systemMessage.getUnreadMessageCount', [], 'GET /notification/systemMessage/getUnreadMessageCount'],
  ['notification.systemMessage.read', [8], 'PUT /notification/systemMessage/8/read?showInfo=false'],
  ['notification.systemMessage.setAllRead', [], 'PUT /notification/systemMessage/setAllRead'],
  // personaltask
  ['personaltask.task.listWithChildren', [], 'GET /personaltask/task/listWithChildren'],
  [
    'personaltask.task.listWithScope',
    ['2026-12-01 00:00:00', '2026-12-31 23:59:59'],
    'GET /personaltask/task/listWithScope?startTime=2026-12-01%2000%3A00%3A00&endTime=2026-12-31%2023%3A59%3A59',
  ],
  ['personaltask.task.listWithStatus', ['TO_DO'], 'GET /personaltask/task/listWithStatus?status=TO_DO'],
  ['personaltask.task.getCollectionBoxList', [], 'GET /personaltask/task/getCollectionBoxList'],
  ['personaltask.task.getLongTermList', [], 'GET /personaltask/task/getLongTermList'],
  ['personaltask.task.getNewestTaskList', [], 'GET /personaltask/task/getNewestTaskList'],
  [
    'personaltask.task.searchForReference',
    ['读书'],
    'GET /personaltask/task/searchForReference?keyword=%E8%AF%BB%E4%B9%A6',
  ],
  ['personaltask.task.searchTasks', ['x'], 'GET /personaltask/task/search?keyword=x&limit=30'],
  ['personaltask.task.searchTasks', ['x', 5], 'GET /personaltask/task/search?keyword=x&limit=5'],
  ['personaltask.task.changeStatus', ['t1', 'COMPLETED'], 'PUT /personaltask/task/t1/changeStatus?status=COMPLETED'],
  ['personaltask.task.changePriority', ['t1', 'HIGH'], 'PUT /personaltask/task/t1/priority?priority=HIGH'],
  ['personaltask.task.changePriority', ['t1', null], 'PUT /personaltask/task/t1/priority?priority='],
  ['personaltask.task.reorder', [[{ id: 1 }]], 'PUT /personaltask/task/reorder', B([{ id: 1 }])],
  ['personaltask.task.updateTopFlag', ['t1', 'YES'], 'PUT /personaltask/task/t1/top?topFlag=YES'],
  ['personaltask.task.exportIcs', [], 'DOWNLOAD /personaltask/task/exportIcs', { file: 'Orvela任务.ics' }],
  ['personaltask.task.assign', ['t1', 'a', 'b'], 'PUT /personaltask/task/t1/assign?startTime=a&endTime=b'],
  ['personaltask.task.getChildren', ['t1'], 'GET /personaltask/task/t1/getChildren'],
  ['personaltask.task.changeTime', ['t1', 'a', 'b'], 'PUT /personaltask/task/t1/changeTime?startTime=a&endTime=b'],
  [
    'personaltask.task.updatePlannedDuration',
    ['t1', 90],
    'PUT /personaltask/task/t1/updatePlannedDuration?plannedDuration=90',
  ],
  ['personaltask.task.assignGoal', ['t1', 'g1'], 'PUT /personaltask/task/t1/goal?goalId=g1'],
  [
    'personaltask.task.batchAssignGoal',
    [['t1', 't2'], 'g1'],
    'PUT /personaltask/task/batchAssignGoal?goalId=g1',
    B(['t1', 't2']),
  ],
  ['personaltask.task.assignableToGoal', [{ goalId: 'g' }], 'GET /personaltask/task/assignableToGoal?goalId=g'],
  ['personaltask.task.downloadImportTemplate', [], 'DOWNLOAD /personaltask/task/downloadImportTemplate'],
  ['personaltask.task.import', [fd, { silent: true }], 'POST /personaltask/task/importExcel', B(fd)],
  [
    'personaltask.task.export',
    [{ s: 1 }],
    'DOWNLOAD /personaltask/task/exportExcel',
    { params: { s: 1 }, file: '任务20261214093005.xlsx' },
  ],
  ...['delayToNextWeek', 'pullToThisWeek', 'completeThisWeek'].map((n) => [
    `personaltask.task.${n}`,
    ['2026-12-14'],
    `PUT /personaltask/task/${n}?date=2026-12-14`,
  ]),
  ...['listByWeek', 'listExtraByWeek', 'weekSummary'].map((n) => [
    `personaltask.task.${n}`,
    ['2026-12-14'],
    `GET /personaltask/task/${n}?date=2026-12-14`,
  ]),
  ['personaltask.task.discardAttachment', ['t1'], 'DELETE /personaltask/task/t1/discardAttachment'],
  ['personaltask.task.removeAttachment', ['t1', 'a9'], 'DELETE /personaltask/task/t1/attachment/a9'],
  ['personaltask.taskReminder.listByTask', ['t1'], 'GET /personaltask/taskReminder/listByTask/t1'],
  ['personaltask.taskReminder.sync', ['t1', [{ r: 1 }]], 'POST /personaltask/taskReminder/sync/t1', B([{ r: 1 }])],
  // mconfig, goal
  ['mconfig.tavikConfig.getMyConfig', [], 'GET /mconfig/tavikConfig/getMyConfig'],
  ['mconfig.featureConfig.getMyConfig', [], 'GET /mconfig/featureConfig/getMyConfig'],
  [
    'mconfig.featureConfig.saveUserConfig',
    [[{ featureCode: 'task', enabled: false }]],
    'POST /mconfig/featureConfig/saveUserConfig',
    B([{ featureCode: 'task', enabled: false }]),
  ],
  ['mconfig.userConfig.getOrInit', [], 'GET /mconfig/userConfig/getOrInit'],
  [
    'mconfig.userConfig.changePassword',
    ['ann', 'n#1'],
    'PUT /mconfig/userConfig/changePassword?account=ann&password=n%231',
  ],
  ['mconfig.userConfig.getAccountSecurity', [], 'GET /mconfig/userConfig/getAccountSecurity'],
  ['mconfig.userConfig.modifyAccount', [{ name: 'A' }], 'PUT /mconfig/userConfig/modifyAccount', B({ name: 'A' })],
  ['goal.goal.changeStatus', ['g1', 'DONE'], 'PUT /goal/goal/g1/changeStatus?status=DONE'],
  ['goal.goal.listByPeriod', ['a', 'b'], 'GET /goal/goal/listByPeriod?startTime=a&endTime=b'],
  // tasklog, statistic
  ['tasklog.taskLog.getListByTask', ['t1'], 'GET /tasklog/taskLog/getListByTask?taskId=t1'],
  [
    'tasklog.taskLog.listWithScope',
    ['a', 'b', { silent: true }],
    'GET /tasklog/taskLog/listWithScope?startTime=a&endTime=b',
  ],
  ['tasklog.taskLog.lastProgress', ['t1', '', null], 'GET /tasklog/taskLog/lastProgress?taskId=t1'],
  [
    'tasklog.taskLog.lastProgress',
    ['t1', 'b', 'x'],
    'GET /tasklog/taskLog/lastProgress?taskId=t1&beforeTime=b&excludeId=x',
  ],
  ['tasklog.taskLog.changeTime', ['l1', 'a', 'b'], 'PUT /tasklog/taskLog/l1/changeTime?startTime=a&endTime=b'],
  ['tasklog.taskLog.export', [{}], 'DOWNLOAD /tasklog/taskLog/exportExcel', { file: '时间日志20261214093005.xlsx' }],
  ['tasklog.taskLog.removeAttachment', ['l1', 'a1'], 'DELETE /tasklog/taskLog/l1/attachment/a1'],
  ['tasklog.nlLog.parse', ['读书30分钟'], 'POST /voicetask/nlLog/parse', B({ text: '读书30分钟' })],
  ['statistic.taskLog.getDayStatistic', ['2026-12-14'], 'GET /statistic/taskLog/getDayStatistic?date=2026-12-14'],
  ['statistic.taskLog.getHourlyStatistic', ['2026-12-14'], 'GET /statistic/taskLog/getHourlyStatistic?date=2026-12-14'],
  [
    'statistic.taskLog.getWeekStatistic',
    ['2026-12-14'],
    'GET /statistic/taskLog/getWeekStatistic?weekStart=2026-12-14',
  ],
  [
    'statistic.taskLog.getWeekDailyStatistic',
    ['2026-12-14'],
    'GET /statistic/taskLog/getWeekDailyStatistic?weekStart=2026-12-14',
  ],
  [
    'statistic.taskLog.getMonthStatistic',
    ['2026-12-01'],
    'GET /statistic/taskLog/getMonthStatistic?monthStart=2026-12-01',
  ],
  ['statistic.taskLog.getTrendStatistic', [7], 'GET /statistic/taskLog/getTrendStatistic?days=7'],
  [
    'statistic.taskLog.getTrendStatistic',
    [7, '2026-12-01'],
    'GET /statistic/taskLog/getTrendStatistic?days=7&startDate=2026-12-01',
  ],
  ['statistic.taskLog.getTaskRanking', ['a', 'b'], 'GET /statistic/taskLog/getTaskRanking?startDate=a&endDate=b'],
  ['statistic.taskLog.getOverview', [], 'GET /statistic/taskLog/getOverview'],
  [
    'statistic.taskLog.getGoalInvestment',
    [{ startTime: 'a', endTime: 'b' }],
    'GET /statistic/taskLog/getGoalInvestment?startTime=a&endTime=b',
  ],
  // contentextraction, monitor, review
  [
    'contentextraction.shortVedioContentExtraction.parse',
    ['u'],
    'POST /contentextraction/shortVedioContentExtraction/parse',
    B({ inputContent: 'u' }),
  ],
  [
    'contentextraction.shortVedioContentExtraction.extract',
    ['u'],
    'POST /contentextraction/shortVedioContentExtraction/extract',
    B({ inputContent: 'u' }),
  ],
  [
    'contentextraction.shortVedioContentExtraction.getBiliVideoCover',
    ['c', 'v'],
    'GET /contentextraction/shortVedioContentExtraction/getBiliVideoCover?coverUrl=c&videoUrl=v',
  ],
  [
    'contentextraction.shortVedioContentExtraction.downloadVideo',
    ['u', 'v', 't'],
    'DOWNLOAD /contentextraction/shortVedioContentExtraction/downloadVideo',
    { params: { url: 'u', videoUrl: 'v', title: 't' } },
  ],
  [
    'contentextraction.shortVedioContentExtraction.downloadAudio',
    ['u', 'v', 't'],
    'DOWNLOAD /contentextraction/shortVedioContentExtraction/downloadAudio',
    { params: { url: 'u', videoUrl: 'v', title: 't' } },
  ],
  [
    'contentextraction.shortVedioContentExtraction.getAudioUrl',
    [],
    'GET /contentextraction/shortVedioContentExtraction/getAudioUrl',
  ],
  [
    'contentextraction.shortVedioContentExtraction.textCorrect',
    ['txt'],
    'POST /contentextraction/shortVedioContentExtraction/textCorrect',
    B({ data: 'txt' }),
  ],
  [
    'contentextraction.ossFileUpload.getUploadCredentials',
    ['a.mp3'],
    'GET /contentextraction/oss/getUploadCredentials?fileName=a.mp3',
  ],
  [
    'contentextraction.dashscopeFileUpload.processFileWithWorkflow',
    ['https://o/a.mp3', 'a.mp3', 61],
    'POST /contentextraction/dashscope/processFile?fileUrl=https:%2F%2Fo%2Fa.mp3&fileName=a.mp3&fileDuration=61',
  ],
  [
    'contentextraction.audioConvertLogApi.getMyLogs',
    [{ pageNum: 1 }],
    'GET /contentextraction/audioConvertLog/myLogs?pageNum=1',
  ],
  ['monitor.monitor.getInfo', [], 'GET /monitor/systemMonitor/info'],
  ['review.review.summaryByTimeRange', ['a', 'b'], 'GET /review/review/summaryByTimeRange?startTime=a&endTime=b'],
  ['review.review.getSummaryBreakdown', ['a', 'b'], 'GET /review/review/breakdown?startTime=a&endTime=b'],
  ['review.review.trend', [], 'GET /review/review/trend?limit=12'],
  ['review.review.trend', [6, 'WEEK'], 'GET /review/review/trend?limit=6&periodType=WEEK'],
  ['review.review.getPreviousActionItems', [{ id: 1 }], 'GET /review/review/previousActionItems?id=1'],
  ['review.review.exportReviews', [{ y: 2026 }], 'GET /review/review/export?y=2026'],
  // habit
  ['habit.habit.listActive', [{}], 'GET /habit/habit/listActive'],
  ['habit.habit.getAggregate', ['2026-12-14'], 'GET /habit/habit/aggregate?date=2026-12-14'],
  ['habit.habit.getAggregate', [], 'GET /habit/habit/aggregate'],
  ['habit.habit.listByStatus', ['ACTIVE'], 'GET /habit/habit/listByStatus?status=ACTIVE'],
  ['habit.habit.changeStatus', ['h1', 'PAUSED'], 'PUT /habit/habit/h1/changeStatus?status=PAUSED'],
  [
    'habit.habit.batchUpdateOrder',
    [[{ id: 'h1', sort: 1 }]],
    'PUT /habit/habit/batchUpdateOrder',
    B([{ id: 'h1', sort: 1 }]),
  ],
  ['habit.habitTemplate.listByCategory', ['HEALTH'], 'GET /habit/template/listByCategory?category=HEALTH'],
  ['habit.habitStatistic.getSummary', ['h1'], 'GET /habit/statistic/summary?habitId=h1'],
  ['habit.habitStatistic.getSummaryBatch', ['h1,h2'], 'GET /habit/statistic/summaryBatch?habitIds=h1%2Ch2'],
  ['habit.habitStatistic.getTrend', ['h1'], 'GET /habit/statistic/trend?habitId=h1'],
  ['habit.habitStatistic.getGlobalSummary', [], 'GET /habit/statistic/globalSummary'],
  ['habit.habitCheckin.checkin', [{ habitId: 'h1' }], 'POST /habit/habitCheckin/checkin', B({ habitId: 'h1' })],
  [
    'habit.habitCheckin.getDateStatus',
    ['h1,h2', '2026-12-14'],
    'GET /habit/habitCheckin/getDateStatus?habitIds=h1%2Ch2&checkinDate=2026-12-14',
  ],
  [
    'habit.habitCheckin.getCheckinHistory',
    ['h1', 'a', 'b'],
    'GET /habit/habitCheckin/getCheckinHistory?habitId=h1&startDate=a&endDate=b',
  ],
  [
    'habit.habitCheckin.getBatchCheckinHistory',
    ['h1', 'a', 'b'],
    'GET /habit/habitCheckin/getBatchCheckinHistory?habitIds=h1&startDate=a&endDate=b',
  ],
  ['habit.habitBadge.getMyBadges', [], 'GET /habit/badge/myBadges'],
  ['habit.habitBadge.getAllBadges', [], 'GET /habit/badge/allBadges'],
  ['habit.habitBadge.checkNewBadges', [], 'GET /habit/badge/checkNewBadges'],
  ['habit.habitBadge.getHonorTitle', [], 'GET /habit/badge/honorTitle'],
  ['habit.habitBadge.getHonorWall', [], 'GET /habit/badge/honorWall'],
  ['habit.habitBadge.getHonorWall', ['h1'], 'GET /habit/badge/honorWall?habitId=h1'],
  // learning
  ['learning.learningSeries.getStatistics', [], 'GET /learning/learningSeries/statistics'],
  ['learning.learningItem.listBySeries', ['s1'], 'GET /learning/learningItem/listBySeries?seriesId=s1'],
  [
    'learning.learningItem.listBySeriesPaged',
    ['s1', 1, 20],
    'GET /learning/learningItem/listBySeriesPaged?seriesId=s1&pageNum=1&pageSize=20',
  ],
  [
    'learning.learningItem.listBySeriesPaged',
    ['s1', 1, 20, ['MASTERED', 'PAUSED']],
    'GET /learning/learningItem/listBySeriesPaged?seriesId=s1&pageNum=1&pageSize=20&excludeStatuses=MASTERED%2CPAUSED',
  ],
  ...['startLearning', 'markAsMastered', 'restartLearning'].map((n) => [
    `learning.learningItem.${n}`,
    ['i1'],
    `PUT /learning/learningItem/i1/${n}`,
  ]),
  ['learning.learningItem.getNavInfo', ['i1'], 'GET /learning/learningItem/i1/navInfo?skipMastered=true'],
  ['learning.learningItem.getNavInfo', ['i1', false], 'GET /learning/learningItem/i1/navInfo?skipMastered=false'],
  ['learning.learningItem.downloadImportTemplate', [], 'DOWNLOAD /learning/learningItem/downloadImportTemplate'],
  ['learning.learningItem.importExcel', [fd], 'POST /learning/learningItem/importExcel', B(fd)],
  ['learning.learningItem.batchRemove', ['i1,i2,'], 'DELETE /learning/learningItem/i1,i2,'],
  [
    'learning.learningItem.batchMove',
    [['i1'], 's2'],
    'PUT /learning/learningItem/batchMove',
    B({ ids: ['i1'], targetSeriesId: 's2' }),
  ],
  ['learning.learningItemNote.listByItem', ['i1'], 'GET /learning/learningItemNote/list?itemId=i1'],
  ['learning.learningFavorite.favorite', [{ itemId: 'i1' }], 'POST /learning/learningFavorite/', B({ itemId: 'i1' })],
  ['learning.learningFavorite.removeByItem', ['i1'], 'DELETE /learning/learningFavorite/byItem/i1'],
  ['learning.learningFavorite.list', [], 'GET /learning/learningFavorite/list'],
  ['learning.learningFavorite.listByGroup', ['g1'], 'GET /learning/learningFavorite/listByGroup?groupId=g1'],
  ['learning.learningFavorite.listUngrouped', [], 'GET /learning/learningFavorite/listUngrouped'],
  [
    'learning.learningFavorite.moveGroup',
    [['f1'], 'g1'],
    'PUT /learning/learningFavorite/moveGroup',
    B({ ids: ['f1'], groupId: 'g1' }),
  ],
  ['learning.learningFavorite.favoriteItemIds', [], 'GET /learning/learningFavorite/favoriteItemIds'],
  ['learning.learningFavoriteGroup.list', [], 'GET /learning/learningFavoriteGroup/list'],
  [
    'learning.learningFavoriteGroup.sort',
    [['g2', 'g1']],
    'PUT /learning/learningFavoriteGroup/sort',
    B({ sortIds: ['g2', 'g1'] }),
  ],
  ['learning.learningReviewSchedule.getPendingCount', [], 'GET /learning/learningReview/pendingCount'],
  ['learning.learningReviewSchedule.getTodayItems', [], 'GET /learning/learningReview/todayItems'],
  ['learning.learningReviewSchedule.getOverdueItems', [], 'GET /learning/learningReview/overdueItems'],
  ['learning.learningReviewSchedule.getUpcomingItems', [3], 'GET /learning/learningReview/upcomingItems?days=3'],
  ['learning.learningReviewSchedule.getCard', ['c1'], 'GET /learning/learningReview/card/c1'],
  ['learning.learningReviewSchedule.submitReview', [{ q: 5 }], 'POST /learning/learningReview/submit', B({ q: 5 })],
  ['learning.learningReviewSchedule.getStatistics', [], 'GET /learning/learningReview/statistics'],
  ['learning.learningReviewSchedule.getTodayReviewedItems', [], 'GET /learning/learningReview/todayReviewedItems'],
  ['learning.learningReviewSchedule.getWeeklyReport', [], 'GET /learning/learningReview/weeklyReport?weekOffset=0'],
  [
    'learning.learningReviewSchedule.getWeeklyReport',
    [-1, 8],
    'GET /learning/learningReview/weeklyReport?weekOffset=-1&trendWeeks=8',
  ],
  [
    'learning.learningReviewSchedule.getUpcomingDailyCounts',
    [],
    'GET /learning/learningReview/upcomingDailyCounts?days=7',
  ],
  ['learning.learningReviewSchedule.getReviewNavInfo', ['c1', 0], 'GET /learning/learningReview/reviewNavInfo/c1'],
  [
    'learning.learningReviewSchedule.getReviewNavInfo',
    ['c1', 3],
    'GET /learning/learningReview/reviewNavInfo/c1?days=3',
  ],
  ['learning.learningReviewSchedule.getHistory', ['c1'], 'GET /learning/learningReview/history/c1'],
  ['learning.learningReviewSchedule.pause', [], 'PUT /learning/learningReview/pause'],
  ['learning.learningReviewSchedule.resume', [], 'PUT /learning/learningReview/resume'],
  ['learning.learningReviewSchedule.isPaused', [], 'GET /learning/learningReview/isPaused'],
  ['learning.learningReviewSchedule.getPausedDaysThisWeek', [], 'GET /learning/learningReview/pausedDaysThisWeek'],
  // ops
  ['ops.ops.getDashboardSummary', [], 'GET /ops/dashboard/summary'],
  ['ops.ops.getDashboardTrend', [{ days: 7 }], 'GET /ops/dashboard/trend?days=7'],
  ['ops.ops.getSessionDurationTrend', [{ days: 7 }], 'GET /ops/dashboard/sessionDurationTrend?days=7'],
  ['ops.ops.getUserGrowthTrend', [{}], 'GET /ops/growth/trend'],
  ['ops.ops.getUserGrowthChannel', [{}], 'GET /ops/growth/channel'],
  ['ops.ops.getUserGrowthDetail', [{}], 'GET /ops/growth/detail'],
  ['ops.ops.getDauTrend', [{}], 'GET /ops/activity/dauTrend'],
  ['ops.ops.getMauTrend', [{}], 'GET /ops/activity/mauTrend'],
  ['ops.ops.getDauMauRatioTrend', [{}], 'GET /ops/activity/dauMauRatioTrend'],
  ['ops.ops.getRetentionFunnel', [], 'GET /ops/retention/funnel'],
  ['ops.ops.getRetentionTrend', [{}], 'GET /ops/retention/trend'],
  ['ops.ops.getRetentionPlatformComparison', [{}], 'GET /ops/retention/platformComparison'],
  ['ops.ops.getFunctionUsageDistribution', [{}], 'GET /ops/function/usageDistribution'],
  ['ops.ops.getFunctionUsageTrendComparison', [{}], 'GET /ops/function/usageTrendComparison'],
  ['ops.ops.getFunctionRetentionCorrelation', [{}], 'GET /ops/function/retentionCorrelation'],
  ['ops.ops.getDailyNoteUsage', [{ days: 30 }], 'GET /dailyNote/note/usageOverview?days=30'],
  ['ops.ops.getPlatformDistribution', [{}], 'GET /ops/portrait/platformDistribution'],
  ['ops.ops.getActiveHourHeatmap', [{}], 'GET /ops/portrait/activeHourHeatmap'],
  ['ops.ops.getActiveHourHeatmapByWeekday', [{}], 'GET /ops/portrait/activeHourHeatmapByWeekday'],
  ['ops.ops.getRegionDistribution', [{}], 'GET /ops/portrait/regionDistribution'],
  ['ops.ops.getDurationDistribution', [{}], 'GET /ops/participation/durationDistribution'],
  ['ops.ops.getFrequencyDistribution', [{}], 'GET /ops/participation/frequencyDistribution'],
  ['ops.ops.getTopActiveUsers', [{ limit: 10 }], 'GET /ops/participation/topActiveUsers?limit=10'],
  ['ops.ops.getUserDetail', ['u1'], 'GET /ops/user/detail?userId=u1'],
  ['ops.ops.getUserLoginRecords', [{}], 'GET /ops/user/loginRecords'],
  ['ops.ops.getUserFunctionUsage', [{}], 'GET /ops/user/functionUsage'],
  ['ops.ops.getUserModuleStatsByDate', [{}], 'GET /ops/user/moduleStatsByDate'],
  ['ops.ops.getUserSessions', [{}], 'GET /ops/user/sessions'],
  ['ops.ops.exportDailyStats', [{ d: 1 }], 'GET /ops/export/dailyStats?d=1', { responseType: 'blob' }],
  // voice objects and the loose calls
  ['voice.voiceTaskApi.parse', [fd], 'POST /voicetask/voiceTask/parse', B(fd)],
  ['voice.quickAddApi.submit', ['明天 读书'], 'POST /voicetask/quickAdd', B({ text: '明天 读书' })],
  ['voice.quickAddApi.submitBatch', [['a', 'b']], 'POST /voicetask/quickAdd/batch', B({ lines: ['a', 'b'] })],
  ['voice.voiceDictationApi.transcribe', [fd], 'POST /voicetask/voiceDictation/transcribe', B(fd)],
  ['loose.getOnboardingEligibility', [], 'GET /onboarding/eligibility'],
  ['loose.reportOnboardingCompleted', [], 'POST /onboarding/complete', B({})],
  [
    'loose.reportOnboardingCompleted',
    [{ identity: 'student' }],
    'POST /onboarding/complete',
    B({ identity: 'student' }),
  ],
]

describe('every operation sends its verb, path, query and body', () => {
  it.each(OWN_OPERATIONS)('%s(%j) → %s', async (name, args, line, extra = {}) => {
    const sent = await call(name, args)
    expect(sent.line).toBe(line)
    if ('body' in extra) expect(sent.body).toEqual(extra.body)
    else if (!line.startsWith('DOWNLOAD')) expect(sent.body).toBeUndefined()
    if ('params' in extra) expect(sent.params).toEqual(extra.params)
    if ('file' in extra) expect(sent.file).toBe(extra.file)
    if ('responseType' in extra) expect(sent.responseType).toBe(extra.responseType)
  })

  it('lists every own operation of every object', () => {
    const listed = new Set(OWN_OPERATIONS.map(([name]) => name))
    const own = []
    for (const [moduleCode, objects] of Object.entries(API_TABLE)) {
      for (const [objectName, entry] of Object.entries(objects)) {
        for (const op of Object.keys(entry.ops)) own.push(`${moduleCode}.${objectName}.${op}`)
      }
    }
    for (const [objectName, object] of Object.entries(h.voice)) {
      for (const op of Object.keys(object)) if (op !== 'serveUrl') own.push(`voice.${objectName}.${op}`)
    }
    own.push('loose.getOnboardingEligibility', 'loose.reportOnboardingCompleted')
    expect(own.filter((name) => !listed.has(name))).toEqual([])
  })
})

// The template's operations, for every object that inherits them and does not replace them.
const TEMPLATE_CASES = [
  ['init', [], (base) => `GET ${base}init`],
  ['get', ['a1'], (base) => `GET ${base}a1`],
  ['add', [{ name: 'n' }], (base) => `POST ${base}`, { name: 'n' }],
  ['modify', [{ id: 'a1' }], (base) => `PUT ${base}`, { id: 'a1' }],
  ['remove', ['a1'], (base) => `DELETE ${base}a1`],
  ['remove', ['a1,a2,'], (base) => `DELETE ${base}a1,a2,`],
  ['page', [{ pageNum: 1, pageSize: 10, name: null }], (base) => `GET ${base}page?pageNum=1&pageSize=10`],
  ['list', [{ name: '(LK)读' }], (base) => `GET ${base}list?name=%28LK%29%E8%AF%BB`],
  ['addByCopy', ['a1,a2,'], (base) => `POST ${base}a1,a2,`],
  ['addSingleByCopy', ['a1'], (base) => `POST ${base}a1/addSingleByCopy`],
]
const TEMPLATE_OBJECTS = Object.entries(API_TABLE).flatMap(([moduleCode, objects]) =>
  Object.entries(objects)
    .filter(([, entry]) => entry.template)
    .map(([objectName, entry]) => [moduleCode, objectName, entry]),
)

describe('template operations', () => {
  const cases = TEMPLATE_OBJECTS.flatMap(([moduleCode, objectName, entry]) =>
    TEMPLATE_CASES.filter(([op]) => !(op in entry.ops)).map(([op, args, line, body]) => [
      `${moduleCode}.${objectName}.${op}`,
      args,
      line(entry.serveUrl),
      body,
    ]),
  )
  it.each(cases)('%s(%j) → %s', async (name, args, line, body) => {
    const sent = await call(name, args)
    expect(sent.line).toBe(line)
    expect(sent.body).toEqual(body)
  })

  it('objects without the template have none of its operations', () => {
    for (const [moduleCode, objects] of Object.entries(API_TABLE)) {
      for (const [objectName, entry] of Object.entries(objects)) {
        if (entry.template) continue
        const object = h.api[moduleCode][objectName]
        for (const op of Object.keys(COMMON_METHOD)) expect(op in object && !(op in entry.ops)).toBe(false)
      }
    }
  })
})

describe('path arguments stay in their segment', () => {
  it.each([
    ['../../system/user', '/personaltask/task/..%2F..%2Fsystem%2Fuser'],
    ['a?b#c', '/personaltask/task/a%3Fb%23c'],
    ['%2e%2e', '/personaltask/task/%252e%252e'],
  ])('get(%j) asks %s', async (id, path) => {
    await h.api.personaltask.task.get(id)
    expect(h.sent[0].path).toBe(`/pro${path}`)
  })

  it.each(['..', '.'])('get(%j) is refused without a request', async (id) => {
    await expect(h.api.personaltask.task.get(id)).rejects.toThrow('invalid path argument')
    expect(h.sent).toEqual([])
  })
})

describe('success toasts of particular operations', () => {
  it.each([
    ['entityconfig.viewQueryCondition.updateSort', [1, [2]], []],
    ['support.notice.updateReadCount', [1], []],
    ['notification.systemMessage.read', [1], []],
    // the service's own text, marked so that a text the page shows for the same action replaces it
    ['personaltask.task.changeStatus', [1, 'COMPLETED'], [['info', '操作成功', { fromService: true }]]],
    // a batch reports one summary of its own
    ['personaltask.task.changeStatus', [1, 'COMPLETED', { showInfo: false }], []],
  ])('%s', async (name, args, toasts) => {
    // every answer carries a message, so only the operation decides whether it shows
    ANSWERS.set('default', { status: 200, data: { data: null, message: '操作成功' } })
    await operation(name)(...args)
    expect(h.toast.mock.calls).toEqual(toasts)
  })
})

describe('habit fallbacks', () => {
  it('getAggregate falls back to the active habits and their status of the day', async () => {
    ANSWERS.set('GET /pro/habit/habit/aggregate', { status: 500, data: { message: '聚合失败' } })
    ANSWERS.set('GET /pro/habit/habit/listActive', { status: 200, data: { data: [{ id: 'h1' }, { id: 'h2' }] } })
    ANSWERS.set('GET /pro/habit/habitCheckin/getDateStatus', (sent) => ({
      status: 200,
      data: { data: { asked: sent.query } },
    }))
    const answer = await h.api.habit.habit.getAggregate()
    expect(answer.data).toEqual({
      habits: [{ id: 'h1' }, { id: 'h2' }],
      dateStatus: { asked: { habitIds: 'h1,h2', checkinDate: '2026-12-14' } },
    })
    expect(h.toast.mock.calls).toEqual([['error', '聚合失败']])
  })

  it('getAggregate with no active habits answers empty lists', async () => {
    ANSWERS.set('GET /pro/habit/habit/aggregate', { status: 500, data: {} })
    ANSWERS.set('GET /pro/habit/habit/listActive', { status: 200, data: { data: [] } })
    const answer = await h.api.habit.habit.getAggregate('2026-12-01')
    expect(answer.data).toEqual({ habits: [], dateStatus: {} })
    expect(h.sent.map((s) => s.path)).toEqual(['/pro/habit/habit/aggregate', '/pro/habit/habit/listActive'])
  })

  it.each([
    ['', {}, []],
    ['h1, h2 ,h3', { h1: { streak: 3 }, h3: {} }, ['/pro/habit/statistic/summaryBatch', 'h1', 'h2', 'h3']],
  ])('getSummaryBatch(%j) answers %j', async (ids, data, asked) => {
    ANSWERS.set('GET /pro/habit/statistic/summaryBatch', { status: 500, data: {} })
    ANSWERS.set('GET /pro/habit/statistic/summary', (sent) =>
      sent.query.habitId === 'h2'
        ? { status: 500, data: {} }
        : { status: 200, data: { data: sent.query.habitId === 'h1' ? { streak: 3 } : null } },
    )
    const answer = await h.api.habit.habitStatistic.getSummaryBatch(ids)
    expect(answer.data).toEqual(data)
    expect(h.sent.map((s) => s.query.habitId ?? s.path)).toEqual(asked)
  })
})

describe('lookup by module and entity', () => {
  it.each([
    ['system', 'user', '/system/user/'],
    ['habit', 'habitCheckin', '/habit/habitCheckin/'],
    ['statistic', 'taskLog', '/statistic/taskLog/'],
    ['system', 'nothing', undefined],
    ['nothing', 'user', undefined],
    ['system', 'constructor', undefined],
    ['__proto__', 'user', undefined],
    [undefined, 'user', undefined],
  ])('(%j, %j)', (moduleCode, entityType, serveUrl) => {
    expect(findApiIn(h.api, moduleCode, entityType)?.serveUrl).toBe(serveUrl)
  })

  it('carries the onboarding calls without counting them as modules', async () => {
    await h.api.getOnboardingEligibility()
    expect(h.sent[0].path).toBe('/pro/onboarding/eligibility')
  })

  it('has exactly the modules of the aggregate, in order', () => {
    expect(Object.keys(h.api)).toEqual([
      'system',
      'support',
      'entityconfig',
      'scheduler',
      'notification',
      'personaltask',
      'mconfig',
      'goal',
      'tasklog',
      'statistic',
      'contentextraction',
      'monitor',
      'review',
      'habit',
      'learning',
      'ops',
    ])
  })
})
