// One finished weekly review and the Markdown document its export writes, byte for byte: the
// browser's download and the desktop program's saved file hold the same text. `wellDone` is the
// review's "Keep" text, `written` how the document writes it (markup typed by the user is escaped
// so that a Markdown reader shows it as typed).

export const exportedReview = (wellDone) => ({
  id: 'r1',
  title: '202524周复盘',
  periodType: 'WEEKLY',
  startTime: '2025-06-09 00:00:00',
  endTime: '2025-06-15 23:59:59',
  totalTaskCount: 4,
  completedTaskCount: 3,
  completionRate: 75,
  actualDuration: 12.5,
  summaryCalculatedAt: '2025-06-15 21:03:11',
  reflectionTemplate: 'KPT',
  wellDone,
  needImprove: '',
  lessonsLearned: '',
  reflection: '',
  actionItemList: [
    { id: 'a1', content: '周会前先发议程', actionType: 'INCREASE', closeStatus: 'UNVERIFIED', sortOrder: 1 },
  ],
  createTime: '2025-06-15 21:05:00',
})

export const exportedMarkdown = (wellDone, written = wellDone) =>
  [
    '# 复盘导出',
    '',
    '> 共 1 条复盘',
    '',
    '## 202524周复盘',
    '',
    '- 周期类型：周',
    '- 时间范围：2025-06-09 00:00:00 ~ 2025-06-15 23:59:59',
    '- 任务：3/4',
    '- 完成率：75%',
    '- 实际时长：12.5 小时',
    '- 汇总计算于：2025-06-15 21:03:11',
    '',
    '### 保持（Keep）',
    written,
    '',
    '### 问题（Problem）',
    '（未填写）',
    '',
    '### 尝试（Try）',
    '（未填写）',
    '',
    '### 行动项',
    '1. [增加·未验证] 周会前先发议程',
    '',
    '',
  ].join('\n')
