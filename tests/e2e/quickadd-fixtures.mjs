// Quick-add lines and what each gives on Wednesday 16 December 2026 at 10:00 (Asia/Shanghai):
// the page's preview and the stand-in's answer, read by two readings written apart (the page's
// rules and the stand-in's own). A created task starts at the day and time its preview shows and
// lasts the preview's duration (one hour without one); a line that names no time of day on a day
// comes back to be confirmed in the add form.

export const QUICK_ADD_NOW = '2026-12-16 10:00:00'

// [line, preview: [timeLabel, name, durationLabel], answer: [status, startTime, endTime]]
export const QUICK_ADD_LINES = [
  // the rules' own examples
  ['明天下午3点开会', ['12月17日 15:00', '开会', null], ['CREATED', '2026-12-17 15:00:00', '2026-12-17 16:00:00']],
  ['每天晨跑30分钟', ['每天', '晨跑', '0.5 小时'], ['CONFIRM', '2026-12-16 00:00:00', '2026-12-17 00:00:00']],
  ['每周一晨跑', ['12月21日 全天', '晨跑', null], ['CONFIRM', '2026-12-21 00:00:00', '2026-12-22 00:00:00']],
  ['下周三交报告', ['12月23日 全天', '交报告', null], ['CONFIRM', '2026-12-23 00:00:00', '2026-12-24 00:00:00']],
  ['周三交报告', ['12月16日 全天', '交报告', null], ['CONFIRM', '2026-12-16 00:00:00', '2026-12-17 00:00:00']],
  ['3月1日体检', ['3月1日 全天', '体检', null], ['CONFIRM', '2027-03-01 00:00:00', '2027-03-02 00:00:00']],
  ['记得买牛奶', [null, '记得买牛奶', null], ['CONFIRM', '', '']],
  ['明天记得买牛奶', ['12月17日 全天', '买牛奶', null], ['CONFIRM', '2026-12-17 00:00:00', '2026-12-18 00:00:00']],
  ['8点开会', [null, '开会', null], ['CONFIRM', '', '']],
  ['每天晚上9点读书30分钟', ['每天', '读书', '0.5 小时'], ['CREATED', '2026-12-16 21:00:00', '2026-12-16 21:30:00']],
  // an hour after "今晚", "明晚" or "今天晚上" is an evening hour; "今晚" alone is still a day,
  // and "明晚" a vague word that names no day
  ['今晚8点看电影', ['12月16日 20:00', '看电影', null], ['CREATED', '2026-12-16 20:00:00', '2026-12-16 21:00:00']],
  ['今天晚上8点看电影', ['12月16日 20:00', '看电影', null], ['CREATED', '2026-12-16 20:00:00', '2026-12-16 21:00:00']],
  ['今晚7点半散步', ['12月16日 19:30', '散步', null], ['CREATED', '2026-12-16 19:30:00', '2026-12-16 20:30:00']],
  ['今晚看电影', ['12月16日 全天', '看电影', null], ['CONFIRM', '2026-12-16 00:00:00', '2026-12-17 00:00:00']],
  ['明晚8点看电影', [null, '明晚看电影', null], ['CONFIRM', '', '']],
  // a range sets the end, in the periods either side names
  [
    '周日下午2点到4点打球',
    ['12月20日 14:00', '打球', '2 小时'],
    ['CREATED', '2026-12-20 14:00:00', '2026-12-20 16:00:00'],
  ],
  [
    '明天上午10点至下午2点开会',
    ['12月17日 10:00', '开会', '4 小时'],
    ['CREATED', '2026-12-17 10:00:00', '2026-12-17 14:00:00'],
  ],
  ['明天9点-11点面试', ['12月17日 09:00', '面试', '2 小时'], ['CREATED', '2026-12-17 09:00:00', '2026-12-17 11:00:00']],
  [
    '明天下午2点 - 4点开会',
    ['12月17日 14:00', '开会', '2 小时'],
    ['CREATED', '2026-12-17 14:00:00', '2026-12-17 16:00:00'],
  ],
  [
    '明天下午2点半到4点开会',
    ['12月17日 14:30', '开会', '1.5 小时'],
    ['CREATED', '2026-12-17 14:30:00', '2026-12-17 16:00:00'],
  ],
  [
    '明天下午两点到四点开会',
    ['12月17日 14:00', '开会', '2 小时'],
    ['CREATED', '2026-12-17 14:00:00', '2026-12-17 16:00:00'],
  ],
  [
    '明天下午3点到晚上9点值班',
    ['12月17日 15:00', '值班', '6 小时'],
    ['CREATED', '2026-12-17 15:00:00', '2026-12-17 21:00:00'],
  ],
  // the end is the first of its hour and that hour after noon that follows the start
  [
    '明天上午11点到1点午餐会',
    ['12月17日 11:00', '午餐会', '2 小时'],
    ['CREATED', '2026-12-17 11:00:00', '2026-12-17 13:00:00'],
  ],
  [
    '今晚8点到10点看电影',
    ['12月16日 20:00', '看电影', '2 小时'],
    ['CREATED', '2026-12-16 20:00:00', '2026-12-16 22:00:00'],
  ],
  // an end not after the start lies on the next day
  [
    '明天晚上10点到凌晨2点值班',
    ['12月17日 22:00', '值班', '4 小时'],
    ['CREATED', '2026-12-17 22:00:00', '2026-12-18 02:00:00'],
  ],
  // a range is the task's length, whatever duration word stands beside it
  [
    '明天下午2点到4点开会1小时',
    ['12月17日 14:00', '开会', '2 小时'],
    ['CREATED', '2026-12-17 14:00:00', '2026-12-17 16:00:00'],
  ],
  ['2点到4点开会', [null, '开会', '2 小时'], ['CONFIRM', '', '']],
]
