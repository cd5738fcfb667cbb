// The learning demo: two series with items due today and overdue, some already mastered, a
// week of reviews for the report, a note and a starred item in a group.
import { dayOf, dayText, dueText } from './learning-days.mjs'

export function demoLearning(todayText) {
  const t = dayOf(todayText)
  const at = (n, time = '09:00:00') => `${dayText(n)} ${time}`
  const series = [
    {
      id: 'demo-ls1',
      title: '英语语法精讲',
      category: 'COURSE',
      description: '时态、从句与常见搭配',
      orderNo: '01',
      createTime: at(t - 30),
    },
    {
      id: 'demo-ls2',
      title: '摄影入门',
      category: 'BOOK',
      description: '曝光、构图与用光',
      orderNo: '02',
      createTime: at(t - 20),
    },
  ]
  const item = (id, seriesId, seqNo, title, more) => ({
    id,
    seriesId,
    seqNo,
    title,
    contentMode: 'URL',
    sourceUrl: `https://example.com/learn/${id}`,
    content: '',
    status: 'PENDING',
    reviewCount: 0,
    createTime: at(t - 20),
    ...more,
  })
  const reviewing = (days, interval, count, quality) => ({
    status: 'REVIEWING',
    nextReviewAt: dueText(t + days),
    currentInterval: interval,
    reviewCount: count,
    lastQuality: quality,
    lastReviewedAt: at(t + days - interval),
    consecutiveGoodCount: quality >= 4 ? 1 : 0,
    consecutivePerfectCount: quality === 5 ? 1 : 0,
  })
  const items = [
    item('demo-li1', 'demo-ls1', '01', '一般现在时与现在进行时', reviewing(0, 2, 2, 4)),
    item('demo-li2', 'demo-ls1', '02', '过去完成时', reviewing(-2, 3, 2, 3)),
    item('demo-li3', 'demo-ls1', '03', '定语从句', {
      contentMode: 'CONTENT',
      sourceUrl: '',
      content:
        '## 定语从句\n\n- **that** 与 **which** 的区别\n- 关系副词 where / when\n\n```\nThe book that I read...\n```',
      ...reviewing(3, 4, 3, 5),
    }),
    item('demo-li4', 'demo-ls1', '04', '虚拟语气', {}),
    item('demo-li5', 'demo-ls1', '05', '介词搭配', {
      status: 'MASTERED',
      reviewCount: 6,
      currentInterval: 64,
      masteredAt: at(t - 3),
    }),
    item('demo-li6', 'demo-ls2', '01', '光圈与景深', reviewing(0, 1, 1, 2)),
    item('demo-li7', 'demo-ls2', '02', '快门速度', reviewing(-1, 8, 4, 4)),
    item('demo-li8', 'demo-ls2', '03', '三分法构图', reviewing(5, 8, 3, 4)),
    item('demo-li9', 'demo-ls2', '04', '自然光人像', {
      contentMode: 'CONTENT',
      sourceUrl: '',
      content: '侧逆光让轮廓更分明，**反光板**补脸部。',
    }),
  ]
  const log = (id, itemId, daysAgo, quality, before, after, count) => ({
    id,
    ownerId: 'u-demo',
    itemId,
    reviewedAt: at(t - daysAgo, '20:15:00'),
    dueAt: dueText(t - daysAgo),
    reviewCount: count,
    quality,
    graduated: 'NO',
    intervalBefore: before,
    intervalAfter: after,
    consecutivePerfectCount: quality === 5 ? 1 : 0,
    consecutiveGoodCount: quality >= 4 ? 1 : 0,
  })
  const logs = [
    log('demo-lr1', 'demo-li1', 2, 4, 1, 2, 2),
    log('demo-lr2', 'demo-li2', 5, 3, 2, 3, 2),
    log('demo-lr3', 'demo-li3', 1, 5, 2, 4, 3),
    log('demo-lr4', 'demo-li6', 1, 2, 1, 1, 1),
    log('demo-lr5', 'demo-li7', 9, 4, 4, 8, 4),
    log('demo-lr6', 'demo-li8', 3, 4, 4, 8, 3),
    { ...log('demo-lr7', 'demo-li5', 3, 5, 32, 64, 6), graduated: 'YES' },
  ]
  return {
    series,
    items,
    logs,
    notes: [
      {
        id: 'demo-ln1',
        itemId: 'demo-li2',
        content: '要点：\n\n1. had + 过去分词\n2. 表示「过去的过去」',
        reviewCount: 2,
        createTime: at(t - 5, '20:20:00'),
      },
    ],
    groups: [{ id: 'demo-lg1', name: '重点', sortNo: 1 }],
    favorites: [
      { id: 'demo-lf1', itemId: 'demo-li2', groupId: 'demo-lg1', remark: '总和一般过去时混淆', createTime: at(t - 4) },
      { id: 'demo-lf2', itemId: 'demo-li6', groupId: '', remark: '', createTime: at(t - 1) },
    ],
  }
}
