// Every endpoint the page application calls, as data: module → object → {serveUrl, template, ops}.
// Operations with logic of their own (the two habit fallbacks) live in fallbacks.js.
import { del, download, get, post, put, upload } from './factory.js'
import { aggregateWithFallback, summaryBatchWithFallback } from './fallbacks.js'
import { COMMON_METHOD } from './common-method.js'
import { CASCADER, ENABLE_DISABLE, EXCEL_IMPORT, EXCEL_TEMPLATE, exportExcel, TREE } from './fragments.js'
import { USER_CONFIG_ENTRY, USER_ENTRY } from './accountTable.js'

export { COMMON_METHOD }

// The five operations shared by the view condition, result and property objects.
const VIEW_CHILD = {
  listByView: get('{viewId}/list', 'viewId'),
  updateSort: put('{viewId}/updateSort', 'viewId order', { body: 'order', request: { showInfo: false } }),
  addFromModelProperty: post('{viewId}/addFromModelProperty/{propertyCode}', 'viewId propertyCode'),
  clear: del('{viewId}/clear', 'viewId'),
  addBatchFromModelProperty: post('{viewId}/addBatchFromModelProperty', 'viewId'),
}

const byName = (verb, names, args) => Object.fromEntries(names.map((name) => [name, verb(name, args)]))

const OPS_GETS = {
  getDashboardSummary: 'dashboard/summary',
  getDashboardTrend: 'dashboard/trend',
  getSessionDurationTrend: 'dashboard/sessionDurationTrend',
  getUserGrowthTrend: 'growth/trend',
  getUserGrowthChannel: 'growth/channel',
  getUserGrowthDetail: 'growth/detail',
  getDauTrend: 'activity/dauTrend',
  getMauTrend: 'activity/mauTrend',
  getDauMauRatioTrend: 'activity/dauMauRatioTrend',
  getRetentionFunnel: 'retention/funnel',
  getRetentionTrend: 'retention/trend',
  getRetentionPlatformComparison: 'retention/platformComparison',
  getFunctionUsageDistribution: 'function/usageDistribution',
  getFunctionUsageTrendComparison: 'function/usageTrendComparison',
  getFunctionRetentionCorrelation: 'function/retentionCorrelation',
  getPlatformDistribution: 'portrait/platformDistribution',
  getActiveHourHeatmap: 'portrait/activeHourHeatmap',
  getActiveHourHeatmapByWeekday: 'portrait/activeHourHeatmapByWeekday',
  getRegionDistribution: 'portrait/regionDistribution',
  getDurationDistribution: 'participation/durationDistribution',
  getFrequencyDistribution: 'participation/frequencyDistribution',
  getTopActiveUsers: 'participation/topActiveUsers',
  getUserLoginRecords: 'user/loginRecords',
  getUserFunctionUsage: 'user/functionUsage',
  getUserModuleStatsByDate: 'user/moduleStatsByDate',
  getUserSessions: 'user/sessions',
}

export const API_TABLE = {
  system: {
    param: { serveUrl: '/system/param/', template: true, ops: {} },
    log: {
      serveUrl: '/system/log/',
      ops: { page: get('page', 'params'), get: get('{id}', 'id'), remove: del('{ids}', 'ids') },
    },
    organization: {
      serveUrl: '/system/organization/',
      template: true,
      ops: { ...TREE, ...CASCADER, ...ENABLE_DISABLE, ...EXCEL_TEMPLATE, ...EXCEL_IMPORT, ...exportExcel('组织机构') },
    },
    user: USER_ENTRY,
    permissionItem: { serveUrl: '/system/permissionItem/', template: true, ops: { ...TREE, ...ENABLE_DISABLE } },
    userGroup: {
      serveUrl: '/system/userGroup/',
      template: true,
      ops: {
        ...TREE,
        ...CASCADER,
        ...ENABLE_DISABLE,
        batchRemoveUser: put('{groupId}/user', 'groupId userIds', { body: 'userIds' }),
        addUser: post('{groupId}/user', 'groupId userIds', { body: 'userIds' }),
        getPermission: get('{id}/getPermission', 'id'),
        savePermission: put('{id}/savePermission', 'id data'),
        getByIdList: get('getByIdList', 'params'),
      },
    },
    dictionaryType: {
      serveUrl: '/system/dictionaryType/',
      template: true,
      ops: {
        ...TREE,
        getByCode: get('getByCode/{code}', 'code'),
        saveItem: post('{id}/item', 'id data'),
        getItem: get('getItem', 'code'),
      },
    },
    dictionaryItem: { serveUrl: '/system/dictionaryItem/', template: true, ops: { ...ENABLE_DISABLE } },
    userProfile: { serveUrl: '/system/userProfile/', template: true, ops: { get: get('') } },
    systemManage: {
      serveUrl: '/system/systemManage/',
      ops: { rebuildSystemCache: put('rebuildSystemCache'), getUniqueId: get('getUniqueId') },
    },
    module: { serveUrl: '/system/module/', template: true, ops: {} },
    queryPlan: { serveUrl: '/system/queryPlan/', template: true, ops: {} },
  },

  support: {
    notice: {
      serveUrl: '/support/notice/',
      template: true,
      ops: {
        ...ENABLE_DISABLE,
        setTop: put('{id}/setTop', 'id'),
        cancelTop: put('{id}/cancelTop', 'id'),
        portlet: get('portlet', 'params'),
        updateReadCount: put('{id}/updateReadCount', 'id', { fixedParams: { showInfo: false } }),
        view: get('{id}/view', 'id'),
        viewList: get('viewList', 'params'),
      },
    },
    attachment: {
      serveUrl: '/support/attachment/',
      template: true,
      ops: {
        download: download('{id}/download', 'id'),
        mergeChunks: post('mergeChunks', 'data'),
        uploadImage: upload('uploadImage', 'formData'),
      },
    },
    serialNo: { serveUrl: '/support/serialNo/', template: true, ops: {} },
    contentTemplate: { serveUrl: '/support/contentTemplate/', template: true, ops: {} },
    portlet: {
      serveUrl: '/support/portlet/',
      template: true,
      ops: { ...ENABLE_DISABLE, getPortletList: get('getPortletList') },
    },
    portletParam: { serveUrl: '/support/portletParam/', template: true, ops: {} },
    desktopTemplate: { serveUrl: '/support/desktopTemplate/', template: true, ops: { ...ENABLE_DISABLE } },
  },

  entityconfig: {
    entity: {
      serveUrl: '/entityconfig/entity/',
      template: true,
      ops: {
        generateTable: post('generateTable/{id}', 'id'),
        generateCode: post('generateCode/{id}', 'id'),
      },
    },
    entityModel: { serveUrl: '/entityconfig/entityModel/', template: true, ops: {} },
    entityModelDataPermission: {
      serveUrl: '/entityconfig/entityModelDataPermission/',
      template: true,
      ops: {
        getOrInit: get('getOrInit', 'modelId'),
        generateSqlPart: post('{modelId}/generateSqlPart', 'modelId rule', { body: 'rule' }),
      },
    },
    entityModelProperty: {
      serveUrl: '/entityconfig/entityModelProperty/',
      template: true,
      ops: {
        getFullPropertyList: get('{modelId}/list', 'modelId'),
        getFullPropertyListForFilter: get('{modelId}/getFullPropertyListForFilter', 'modelId'),
        getFullPropertyListForFilterByEntityModelCode: get(
          'getFullPropertyListForFilterByEntityModelCode/{code}',
          'code',
        ),
      },
    },
    entityView: {
      serveUrl: '/entityconfig/entityView/',
      template: true,
      ops: { updateAdvanceConfig: put('updateAdvanceConfig', 'data') },
    },
    viewButtonTemplate: { serveUrl: '/entityconfig/viewButtonTemplate/', template: true, ops: {} },
    viewButton: {
      serveUrl: '/entityconfig/viewButton/',
      template: true,
      ops: {
        listByViewAndType: get('{viewId}/listByViewAndType', 'viewId buttonType'),
        updateButtonSort: put('{viewId}/updateButtonSort', 'viewId data'),
        clear: del('{viewId}/{buttonType}/clear', 'viewId buttonType'),
        addFromTemplate: post('{viewId}/{buttonType}/addFromTemplate/', 'viewId buttonType buttons', {
          body: 'buttons',
        }),
      },
    },
    listViewConfig: { serveUrl: '/entityconfig/entityViewConfig/', template: true, ops: {} },
    modifyViewConfig: { serveUrl: '/entityconfig/modifyViewConfig/', template: true, ops: {} },
    viewQueryCondition: { serveUrl: '/entityconfig/viewQueryCondition/', template: true, ops: VIEW_CHILD },
    viewQueryResult: { serveUrl: '/entityconfig/viewQueryResult/', template: true, ops: VIEW_CHILD },
    viewProperty: { serveUrl: '/entityconfig/viewProperty/', template: true, ops: VIEW_CHILD },
    template: { serveUrl: '/entityconfig/template/', template: true, ops: {} },
  },

  scheduler: {
    job: { serveUrl: '/scheduler/job/', template: true, ops: { ...ENABLE_DISABLE } },
    jobParam: { serveUrl: '/scheduler/jobParam/', template: true, ops: {} },
    schedulerJob: {
      serveUrl: '/scheduler/schedulerJob/',
      template: true,
      ops: {
        pause: put('{id}/pause', 'id'),
        resume: put('{id}/resume', 'id'),
        pauseAll: put('pauseAll'),
        resumeAll: put('resumeAll'),
        execute: put('{id}/execute', 'id'),
      },
    },
    schedulerJobParam: { serveUrl: '/scheduler/schedulerJobParam/', template: true, ops: {} },
  },

  notification: {
    systemMessage: {
      serveUrl: '/notification/systemMessage/',
      template: true,
      ops: {
        getUnreadMessageCount: get('getUnreadMessageCount'),
        read: put('{id}/read', 'id', { fixedParams: { showInfo: false } }),
        setAllRead: put('setAllRead'),
      },
    },
  },

  personaltask: {
    task: {
      serveUrl: '/personaltask/task/',
      template: true,
      ops: {
        listWithChildren: get('listWithChildren'),
        listWithScope: get('listWithScope', 'startTime endTime'),
        listWithStatus: get('listWithStatus', 'status'),
        getCollectionBoxList: get('getCollectionBoxList'),
        getLongTermList: get('getLongTermList'),
        getNewestTaskList: get('getNewestTaskList'),
        searchForReference: get('searchForReference', 'keyword'),
        searchTasks: get('search', 'keyword limit=30'),
        changeStatus: put('{id}/changeStatus', 'id status options', { query: 'status', options: 'options' }),
        changePriority: put('{id}/priority', 'id priority', { query: 'priority', blank: 'priority' }),
        reorder: put('reorder', 'data'),
        updateTopFlag: put('{id}/top', 'id topFlag', { query: 'topFlag' }),
        exportIcs: download('exportIcs', '', { file: 'Orvela任务.ics' }),
        assign: put('{id}/assign', 'id startTime endTime', { query: 'startTime endTime' }),
        getChildren: get('{id}/getChildren', 'id'),
        changeTime: put('{id}/changeTime', 'id startTime endTime', { query: 'startTime endTime' }),
        updatePlannedDuration: put('{id}/updatePlannedDuration', 'id plannedDuration', { query: 'plannedDuration' }),
        assignGoal: put('{id}/goal', 'id goalId', { query: 'goalId' }),
        batchAssignGoal: put('batchAssignGoal', 'ids goalId', { query: 'goalId', body: 'ids' }),
        assignableToGoal: get('assignableToGoal', 'params'),
        ...EXCEL_TEMPLATE,
        import: upload('importExcel', 'formData options', { options: 'options' }),
        ...exportExcel('任务'),
        ...Object.fromEntries(
          ['delayToNextWeek', 'pullToThisWeek', 'completeThisWeek'].map((name) => [
            name,
            put(name, 'date', { query: 'date' }),
          ]),
        ),
        ...byName(get, ['listByWeek', 'listExtraByWeek', 'weekSummary'], 'date'),
        discardAttachment: del('{id}/discardAttachment', 'id'),
        removeAttachment: del('{id}/attachment/{attachmentId}', 'id attachmentId'),
      },
    },
    taskReminder: {
      serveUrl: '/personaltask/taskReminder/',
      template: true,
      ops: {
        listByTask: get('listByTask/{taskId}', 'taskId'),
        sync: post('sync/{taskId}', 'taskId reminders', { body: 'reminders' }),
      },
    },
  },

  mconfig: {
    tavikConfig: { serveUrl: '/mconfig/tavikConfig/', template: true, ops: { getMyConfig: get('getMyConfig') } },
    featureConfig: {
      serveUrl: '/mconfig/featureConfig/',
      template: true,
      ops: { getMyConfig: get('getMyConfig'), saveUserConfig: post('saveUserConfig', 'list', { body: 'list' }) },
    },
    userConfig: USER_CONFIG_ENTRY,
    taskCategory: { serveUrl: '/mconfig/taskCategory/', template: true, ops: {} },
  },

  goal: {
    goal: {
      serveUrl: '/goal/goal/',
      template: true,
      ops: {
        changeStatus: put('{id}/changeStatus', 'id status', { query: 'status' }),
        listByPeriod: get('listByPeriod', 'startTime endTime'),
      },
    },
  },

  tasklog: {
    taskLog: {
      serveUrl: '/tasklog/taskLog/',
      template: true,
      ops: {
        getListByTask: get('getListByTask', 'taskId'),
        listWithScope: get('listWithScope', 'startTime endTime options', { options: 'options' }),
        lastProgress: get('lastProgress', 'taskId? beforeTime? excludeId?'),
        changeTime: put('{id}/changeTime', 'id startTime endTime', { query: 'startTime endTime' }),
        ...exportExcel('时间日志'),
        removeAttachment: del('{id}/attachment/{attachmentId}', 'id attachmentId'),
      },
    },
    nlLog: { serveUrl: '/voicetask/nlLog', ops: { parse: post('/parse', 'text', { body: ['text'] }) } },
  },

  statistic: {
    taskLog: {
      serveUrl: '/statistic/taskLog/',
      template: true,
      ops: {
        ...byName(get, ['getDayStatistic', 'getHourlyStatistic'], 'date'),
        ...byName(get, ['getWeekStatistic', 'getWeekDailyStatistic'], 'weekStart'),
        getMonthStatistic: get('getMonthStatistic', 'monthStart'),
        getTrendStatistic: get('getTrendStatistic', 'days startDate?'),
        getTaskRanking: get('getTaskRanking', 'startDate endDate'),
        getOverview: get('getOverview'),
        getGoalInvestment: get('getGoalInvestment', 'params'),
      },
    },
  },

  contentextraction: {
    shortVedioContentExtraction: {
      serveUrl: '/contentextraction/shortVedioContentExtraction/',
      template: true,
      ops: {
        parse: post('parse', 'inputContent', { body: ['inputContent'] }),
        extract: post('extract', 'inputContent', { body: ['inputContent'] }),
        getBiliVideoCover: get('getBiliVideoCover', 'coverUrl videoUrl'),
        downloadVideo: download('downloadVideo', 'url videoUrl title'),
        downloadAudio: download('downloadAudio', 'url videoUrl title'),
        getAudioUrl: get('getAudioUrl', 'params'),
        textCorrect: post('textCorrect', 'data', { body: ['data'] }),
      },
    },
    ossFileUpload: {
      serveUrl: '/contentextraction/oss/',
      ops: { getUploadCredentials: get('getUploadCredentials', 'fileName') },
    },
    dashscopeFileUpload: {
      serveUrl: '/contentextraction/dashscope/',
      ops: {
        processFileWithWorkflow: post('processFile', 'fileUrl fileName fileDuration', {
          query: 'fileUrl fileName fileDuration',
        }),
      },
    },
    audioConvertLogApi: {
      serveUrl: '/contentextraction/audioConvertLog/',
      ops: { getMyLogs: get('myLogs', 'params') },
    },
  },

  monitor: {
    monitor: { serveUrl: '/monitor/systemMonitor/', template: true, ops: { getInfo: get('info') } },
  },

  review: {
    review: {
      serveUrl: '/review/review/',
      template: true,
      ops: {
        summaryByTimeRange: get('summaryByTimeRange', 'startTime endTime'),
        getSummaryBreakdown: get('breakdown', 'startTime endTime'),
        trend: get('trend', 'limit=12 periodType'),
        getPreviousActionItems: get('previousActionItems', 'params'),
        exportReviews: get('export', 'params'),
      },
    },
  },

  habit: {
    habit: {
      serveUrl: '/habit/habit/',
      template: true,
      ops: {
        listActive: get('listActive', 'params'),
        getAggregate: aggregateWithFallback(get('aggregate', 'date?')),
        listByStatus: get('listByStatus', 'status'),
        changeStatus: put('{id}/changeStatus', 'id status', { query: 'status' }),
        batchUpdateOrder: put('batchUpdateOrder', 'data'),
      },
    },
    habitTemplate: {
      serveUrl: '/habit/template/',
      template: true,
      ops: { listByCategory: get('listByCategory', 'category') },
    },
    habitStatistic: {
      serveUrl: '/habit/statistic/',
      ops: {
        getSummary: get('summary', 'habitId'),
        getSummaryBatch: summaryBatchWithFallback(get('summaryBatch', 'habitIds')),
        getTrend: get('trend', 'habitId'),
        getGlobalSummary: get('globalSummary'),
      },
    },
    habitCheckin: {
      serveUrl: '/habit/habitCheckin/',
      template: true,
      ops: {
        checkin: post('checkin', 'data'),
        getDateStatus: get('getDateStatus', 'habitIds checkinDate'),
        getCheckinHistory: get('getCheckinHistory', 'habitId startDate endDate'),
        getBatchCheckinHistory: get('getBatchCheckinHistory', 'habitIds startDate endDate'),
      },
    },
    habitBadge: {
      serveUrl: '/habit/badge/',
      ops: {
        getMyBadges: get('myBadges'),
        getAllBadges: get('allBadges'),
        checkNewBadges: get('checkNewBadges'),
        getHonorTitle: get('honorTitle'),
        getHonorWall: get('honorWall', 'habitId?'),
      },
    },
  },

  learning: {
    learningSeries: {
      serveUrl: '/learning/learningSeries/',
      template: true,
      ops: { getStatistics: get('statistics') },
    },
    learningItem: {
      serveUrl: '/learning/learningItem/',
      template: true,
      ops: {
        listBySeries: get('listBySeries', 'seriesId'),
        listBySeriesPaged: get('listBySeriesPaged', 'seriesId pageNum pageSize excludeStatuses?'),
        ...Object.fromEntries(
          ['startLearning', 'markAsMastered', 'restartLearning'].map((name) => [name, put(`{id}/${name}`, 'id')]),
        ),
        getNavInfo: get('{id}/navInfo', 'id skipMastered=true'),
        ...EXCEL_TEMPLATE,
        importExcel: upload('importExcel', 'formData'),
        batchRemove: del('{ids}', 'ids'),
        batchMove: put('batchMove', 'ids targetSeriesId', { body: ['ids', 'targetSeriesId'] }),
      },
    },
    learningItemNote: {
      serveUrl: '/learning/learningItemNote/',
      template: true,
      ops: { listByItem: get('list', 'itemId') },
    },
    learningFavorite: {
      serveUrl: '/learning/learningFavorite/',
      template: true,
      ops: {
        favorite: post('', 'data'),
        removeByItem: del('byItem/{itemId}', 'itemId'),
        list: get('list'),
        listByGroup: get('listByGroup', 'groupId'),
        listUngrouped: get('listUngrouped'),
        moveGroup: put('moveGroup', 'ids groupId', { body: ['ids', 'groupId'] }),
        favoriteItemIds: get('favoriteItemIds'),
      },
    },
    learningFavoriteGroup: {
      serveUrl: '/learning/learningFavoriteGroup/',
      template: true,
      ops: { list: get('list'), sort: put('sort', 'sortIds', { body: ['sortIds'] }) },
    },
    learningReviewSchedule: {
      serveUrl: '/learning/learningReview/',
      ops: {
        getPendingCount: get('pendingCount'),
        getTodayItems: get('todayItems'),
        getOverdueItems: get('overdueItems'),
        getUpcomingItems: get('upcomingItems', 'days'),
        getCard: get('card/{id}', 'id'),
        submitReview: post('submit', 'data'),
        getStatistics: get('statistics'),
        getTodayReviewedItems: get('todayReviewedItems'),
        getWeeklyReport: get('weeklyReport', 'weekOffset=0 trendWeeks?'),
        getUpcomingDailyCounts: get('upcomingDailyCounts', 'days=7'),
        getReviewNavInfo: get('reviewNavInfo/{id}', 'id days', { keep: { days: (days) => Number(days) > 0 } }),
        getHistory: get('history/{id}', 'id'),
        pause: put('pause'),
        resume: put('resume'),
        isPaused: get('isPaused'),
        getPausedDaysThisWeek: get('pausedDaysThisWeek'),
      },
    },
  },

  ops: {
    ops: {
      serveUrl: '/ops/',
      template: true,
      ops: {
        ...Object.fromEntries(Object.entries(OPS_GETS).map(([name, path]) => [name, get(path, 'params')])),
        getDailyNoteUsage: get('/dailyNote/note/usageOverview', 'params', { absolute: true }),
        getUserDetail: get('user/detail', 'userId'),
        exportDailyStats: get('export/dailyStats', 'params', { request: { responseType: 'blob' } }),
      },
    },
  },
}

/**
 * Objects reached by name only, outside the aggregate's module list (the stores and the generated
 * pages walk that list): the anniversaries, the holiday calendar and the daily notes.
 */
export const PAGE_TABLE = {
  anniversary: {
    anniversary: {
      serveUrl: '/anniversary/anniversary/',
      template: true,
      ops: {
        listUpcoming: get('listUpcoming'),
        listArchived: get('list', 'status="ARCHIVED"'),
        changeStatus: put('{id}/changeStatus', 'id status', { query: 'status' }),
        batchUpdateOrder: put('batchUpdateOrder', 'data'),
      },
    },
  },
  // Rest days and make-up working days per year.
  calendar: {
    holiday: {
      serveUrl: '/system/holiday/',
      ops: {
        listByYear: get('list', 'year'),
        getDay: get('day', 'date'),
        // start and end are "YYYY-MM-DD", both days included, at most 62 days apart
        getCalendar: get('calendar', 'start end'),
        listYears: get('years'),
        init: get('init'),
        add: post('', 'data'),
        modify: put('', 'data'),
        remove: del('{id}', 'id'),
        batchImport: post('batchImport', 'data'),
      },
    },
  },
  // One note per day, by day and by range, and the days that have one.
  dailynote: {
    note: {
      serveUrl: '/dailyNote/note/',
      ops: {
        getByDate: get('getByDate', 'date'),
        // Saved quietly: the editor shows its own state instead of the service's message.
        save: post('save', 'data', { fixedParams: { showInfo: false } }),
        listByRange: get('listByRange', 'start end source'),
        listMarked: get('listMarked', 'start end'),
      },
    },
  },
}

/** The voice objects (module code `voicetask`), reached by name only like those above. */
export const VOICE_TABLE = {
  voiceTaskApi: { serveUrl: '/voicetask/voiceTask/', ops: { parse: upload('parse', 'formData') } },
  quickAddApi: {
    serveUrl: '/voicetask/quickAdd',
    ops: { submit: post('', 'text', { body: ['text'] }), submitBatch: post('/batch', 'lines', { body: ['lines'] }) },
  },
  voiceDictationApi: { serveUrl: '/voicetask/voiceDictation/', ops: { transcribe: upload('transcribe', 'formData') } },
}

/** Calls outside the objects (module code and entity type `onboarding`). */
export const LOOSE_CALLS = {
  serveUrl: '',
  ops: {
    getOnboardingEligibility: get('/onboarding/eligibility'),
    reportOnboardingCompleted: post('/onboarding/complete', 'data={}'),
  },
}
