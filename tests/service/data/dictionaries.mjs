// Dictionary items answered by /system/dictionaryType/getItem?code=..., by dictionary code.
export const DICTIONARIES = {
  YesOrNo: [
    { code: 'YES', label: '是' },
    { code: 'NO', label: '否' },
  ],
  Status: [
    { code: 'NORMAL', label: '正常' },
    { code: 'DISABLED', label: '停用' },
  ],
  UserStatus: [
    { code: 'NORMAL', label: '正常' },
    { code: 'LOCKED', label: '锁定' },
    { code: 'DISABLED', label: '停用' },
  ],
  Gender: [
    { code: 'MALE', label: '男' },
    { code: 'FEMALE', label: '女' },
  ],
  TaskStatus: [
    { code: 'PENDING', label: '待定' },
    { code: 'TO_DO', label: '待办' },
    { code: 'IN_PROGRESS', label: '进行中' },
    { code: 'EXPIRED', label: '已过期' },
    { code: 'COMPLETED', label: '已完成' },
    { code: 'PAUSED', label: '已暂停' },
    { code: 'CANCELED', label: '已取消' },
  ],
  RecurringRule: [
    { code: 'DAILY', label: '每天' },
    { code: 'WEEKLY', label: '每周' },
    { code: 'MONTHLY', label: '每月' },
    { code: 'YEARLY', label: '每年' },
  ],
  RecurringEndType: [
    { code: 'NEVER', label: '永不结束' },
    { code: 'DATE', label: '日期' },
    { code: 'COUNT', label: '重复次数' },
  ],
  TaskPriority: [
    { code: 'HIGH', label: '高' },
    { code: 'MEDIUM', label: '中' },
    { code: 'LOW', label: '低' },
  ],
  PortletCategory: [
    { code: 'PERSONAL', label: '个人效率' },
    { code: 'STATISTIC', label: '统计分析' },
    { code: 'COMMON', label: '通用' },
  ],
  TemplateCategory: [
    { code: 'HEALTH', label: '健康' },
    { code: 'SPORT', label: '运动' },
    { code: 'STUDY', label: '学习' },
    { code: 'LIFE', label: '生活' },
    { code: 'QUIT', label: '戒除' },
  ],
  HabitDirection: [
    { code: 'POSITIVE', label: '养成' },
    { code: 'NEGATIVE', label: '戒除' },
  ],
}
