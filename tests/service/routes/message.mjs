// System messages: one per event addressed to a user; the bell counts the unread ones.
const MESSAGE = '/notification/systemMessage/'

export default function register(service) {
  const messages = service.records.define(MESSAGE, {
    defaults: () => ({ readFlag: 'NO', content: '' }),
    shown: (m) => ({ readFlagName: m.readFlag === 'YES' ? '是' : '否' }),
  })

  service.route('GET', `/pro${MESSAGE}getUnreadMessageCount`, ({ user }) => ({
    data: messages.all(user).filter((m) => m.readFlag !== 'YES').length,
  }))
  service.route('PUT', `/pro${MESSAGE}:id/read`, ({ params, user }) => {
    if (!messages.get(params.id, user)) return { status: 400, message: '记录不存在' }
    return { data: messages.update(params.id, { readFlag: 'YES' }, user) }
  })
  service.route('PUT', `/pro${MESSAGE}setAllRead`, ({ user }) => {
    for (const m of messages.all(user)) if (m.readFlag !== 'YES') messages.update(m.id, { readFlag: 'YES' }, user)
    return { message: '操作成功' }
  })

  service.onDemo(() => {
    const now = service.clock.text()
    service.store.seed(MESSAGE, [
      {
        id: 'demo-msg-1',
        title: '欢迎使用',
        content: '从左侧菜单开始安排你的第一项任务。',
        readFlag: 'NO',
        createTime: now,
      },
      {
        id: 'demo-msg-2',
        title: '每周回顾提醒',
        content: '本周的回顾还没有写，记得抽空整理。',
        readFlag: 'NO',
        createTime: now,
      },
      {
        id: 'demo-msg-3',
        title: '数据已同步',
        content: '你的数据已在所有设备上同步。',
        readFlag: 'YES',
        createTime: now,
      },
    ])
  })
}
