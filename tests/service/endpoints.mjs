// The record families the service keeps, as the back end exposes them: per base path, whether it
// has the common record operations (init, get, add, modify, remove, page, list, addByCopy,
// addSingleByCopy) and the words of its own operations. A word is either a generic operation the
// records layer serves (tree, cascader, enable, disable, page, get, list, remove) or the first
// path segment of an operation of its own ("login" for POST login, "getByCode" for GET
// getByCode/{code}), which a plug-in serves and which is never read as a record id. Operations
// that start with the record id ({id}/resetPassword) need no word.
//
// Written down here on the service's side, from the back end's interface, and not read from the
// page's own table of endpoints: a page that calls an operation the service lacks gets a 404.

/** The common record operations. */
export const COMMON_OPERATIONS = [
  'init',
  'get',
  'add',
  'modify',
  'remove',
  'page',
  'list',
  'addByCopy',
  'addSingleByCopy',
]

const COMMON = 'common'
const IMPORT_EXPORT = 'downloadImportTemplate importExcel exportExcel'
const ON_OFF = 'enable disable'

// base path -> "common? words…"
const FAMILIES = {
  // administration
  '/system/param/': COMMON,
  '/system/log/': 'page get remove',
  '/system/organization/': `${COMMON} tree cascader ${ON_OFF} ${IMPORT_EXPORT}`,
  '/system/user/': `${COMMON} ${ON_OFF} selfResetPassword changePassword userGroup login logout register getUser ${IMPORT_EXPORT} retrievePassword getAccoutByCode`,
  '/system/permissionItem/': `${COMMON} tree ${ON_OFF}`,
  '/system/userGroup/': `${COMMON} tree cascader ${ON_OFF} getByIdList`,
  '/system/dictionaryType/': `${COMMON} tree getByCode getItem`,
  '/system/dictionaryItem/': `${COMMON} ${ON_OFF}`,
  '/system/userProfile/': COMMON,
  '/system/systemManage/': 'rebuildSystemCache getUniqueId',
  '/system/module/': COMMON,
  '/system/queryPlan/': COMMON,
  '/support/notice/': `${COMMON} ${ON_OFF} portlet viewList`,
  '/support/attachment/': `${COMMON} uploadChunk mergeChunks uploadImage`,
  '/support/serialNo/': COMMON,
  '/support/contentTemplate/': COMMON,
  '/support/portlet/': `${COMMON} ${ON_OFF} getPortletList`,
  '/support/portletParam/': COMMON,
  '/support/desktopTemplate/': `${COMMON} ${ON_OFF}`,
  // low-code configuration
  '/entityconfig/entity/': `${COMMON} generateTable generateCode`,
  '/entityconfig/entityModel/': COMMON,
  '/entityconfig/entityModelDataPermission/': `${COMMON} getOrInit`,
  '/entityconfig/entityModelProperty/': `${COMMON} getFullPropertyListForFilterByEntityModelCode`,
  '/entityconfig/entityView/': `${COMMON} updateAdvanceConfig`,
  '/entityconfig/viewButtonTemplate/': COMMON,
  '/entityconfig/viewButton/': COMMON,
  '/entityconfig/entityViewConfig/': COMMON,
  '/entityconfig/modifyViewConfig/': COMMON,
  '/entityconfig/viewQueryCondition/': COMMON,
  '/entityconfig/viewQueryResult/': COMMON,
  '/entityconfig/viewProperty/': COMMON,
  '/entityconfig/template/': COMMON,
  // scheduled jobs (jobs are switched on and off from their list)
  '/scheduler/job/': `${COMMON} ${ON_OFF}`,
  '/scheduler/jobParam/': COMMON,
  '/scheduler/schedulerJob/': `${COMMON} pauseAll resumeAll`,
  '/scheduler/schedulerJobParam/': COMMON,
  '/notification/systemMessage/': `${COMMON} getUnreadMessageCount setAllRead`,
  // personal records
  '/personaltask/task/':
    `${COMMON} listWithChildren listWithScope listWithStatus getCollectionBoxList getLongTermList getNewestTaskList ` +
    `searchForReference search reorder exportIcs batchAssignGoal assignableToGoal ${IMPORT_EXPORT} ` +
    'delayToNextWeek pullToThisWeek completeThisWeek listByWeek listExtraByWeek weekSummary',
  '/personaltask/taskReminder/': `${COMMON} listByTask sync`,
  '/mconfig/tavikConfig/': `${COMMON} getMyConfig`,
  '/mconfig/featureConfig/': `${COMMON} getMyConfig saveUserConfig`,
  '/mconfig/userConfig/': `${COMMON} getOrInit changePassword getAccountSecurity modifyAccount`,
  '/mconfig/taskCategory/': COMMON,
  '/goal/goal/': `${COMMON} listByPeriod`,
  '/tasklog/taskLog/': `${COMMON} getListByTask listWithScope lastProgress exportExcel`,
  '/statistic/taskLog/':
    `${COMMON} getDayStatistic getHourlyStatistic getWeekStatistic getWeekDailyStatistic getMonthStatistic ` +
    'getTrendStatistic getTaskRanking getOverview getGoalInvestment',
  '/contentextraction/shortVedioContentExtraction/': `${COMMON} parse extract getBiliVideoCover downloadVideo downloadAudio getAudioUrl textCorrect cover`,
  '/contentextraction/oss/': 'getUploadCredentials',
  '/contentextraction/dashscope/': 'processFile',
  '/contentextraction/audioConvertLog/': 'myLogs',
  '/monitor/systemMonitor/': `${COMMON} info`,
  '/review/review/': `${COMMON} summaryByTimeRange breakdown trend previousActionItems export`,
  '/habit/habit/': `${COMMON} listActive aggregate listByStatus batchUpdateOrder`,
  '/habit/template/': `${COMMON} listByCategory`,
  '/habit/statistic/': 'summary summaryBatch trend globalSummary',
  '/habit/habitCheckin/': `${COMMON} checkin getDateStatus getCheckinHistory getBatchCheckinHistory`,
  '/habit/badge/': 'myBadges allBadges checkNewBadges honorTitle honorWall',
  '/learning/learningSeries/': `${COMMON} statistics`,
  '/learning/learningItem/': `${COMMON} listBySeries listBySeriesPaged downloadImportTemplate importExcel batchMove`,
  '/learning/learningItemNote/': COMMON,
  '/learning/learningFavorite/': `${COMMON} byItem listByGroup listUngrouped moveGroup favoriteItemIds`,
  '/learning/learningFavoriteGroup/': `${COMMON} sort`,
  '/learning/learningReview/':
    'pendingCount todayItems overdueItems upcomingItems card submit statistics todayReviewedItems weeklyReport ' +
    'upcomingDailyCounts reviewNavInfo history pause resume isPaused pausedDaysThisWeek',
  // back-office figures: GET <area>/<figure>
  '/ops/': `${COMMON} dashboard growth activity retention function portrait participation user export`,
}

/** The operations the records layer serves itself; any other word names a plug-in's operation. */
export const GENERIC_OPERATIONS = [...COMMON_OPERATIONS, 'enable', 'disable', 'tree', 'cascader']
const GENERIC = new Set(GENERIC_OPERATIONS)

/**
 * The record families: base path -> { operations: the generic operations it has, reserved: path
 * segments that name operations of its own }.
 */
export const RECORD_FAMILIES = new Map(
  Object.entries(FAMILIES).map(([base, text]) => {
    const words = text.split(/\s+/).filter(Boolean)
    const operations = new Set(words.flatMap((w) => (w === COMMON ? COMMON_OPERATIONS : GENERIC.has(w) ? [w] : [])))
    const reserved = new Set(words.filter((w) => w !== COMMON && !GENERIC.has(w)))
    return [base, { operations, reserved }]
  }),
)
