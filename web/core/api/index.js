// The aggregate `api` (published to pages as `$api`), the voice objects, the two loose calls and
// every object under its own name for pages that import one directly.
import { request } from '@/core/request'
import { buildApi, findApiIn } from './build.js'

// The table-free part (defineApi, the verbs, the template) also comes alone from define.js.
export { get, post, put, del, upload, download, stamped, defineApi, COMMON_METHOD } from './define.js'

const built = buildApi(request)

export const api = built.api
export default api

/** Lookup by module code and entity type for the generated pages; undefined when absent. */
export function findApi(moduleCode, entityType) {
  return findApiIn(api, moduleCode, entityType)
}

export const { voiceTaskApi, quickAddApi, voiceDictationApi } = built.voice
export const { getOnboardingEligibility, reportOnboardingCompleted } = built.loose

export const {
  param,
  log,
  organization,
  user,
  permissionItem,
  userGroup,
  dictionaryType,
  dictionaryItem,
  userProfile,
  systemManage,
  module,
  queryPlan,
} = api.system
export const { notice, attachment, serialNo, contentTemplate, portlet, portletParam, desktopTemplate } = api.support
export const {
  entity,
  entityModel,
  entityModelDataPermission,
  entityModelProperty,
  entityView,
  viewButtonTemplate,
  viewButton,
  listViewConfig,
  modifyViewConfig,
  viewQueryCondition,
  viewQueryResult,
  viewProperty,
  template,
} = api.entityconfig
export const { job, jobParam, schedulerJob, schedulerJobParam } = api.scheduler
export const { systemMessage } = api.notification
export const { task, taskReminder } = api.personaltask
export const { tavikConfig, featureConfig, userConfig, taskCategory } = api.mconfig
export const { goal } = api.goal
export const { taskLog, nlLog } = api.tasklog
// The statistics module has an object named taskLog too; it goes by this name on its own.
export const statisticTaskLog = api.statistic.taskLog
export const { shortVedioContentExtraction, ossFileUpload, dashscopeFileUpload, audioConvertLogApi } =
  api.contentextraction
export const { monitor } = api.monitor
export const { review } = api.review
export const { habit, habitTemplate, habitStatistic, habitCheckin, habitBadge } = api.habit
export const {
  learningSeries,
  learningItem,
  learningItemNote,
  learningFavorite,
  learningFavoriteGroup,
  learningReviewSchedule,
} = api.learning
export const { ops } = api.ops
