// Starred learning items and their groups: the item's current facts beside each favourite, moves
// between groups, the group order and the ids the star reads.
import { textField } from '../records.mjs'
import { FAVORITE, FAVORITE_GROUP, ITEM, SERIES, STATUS_NAMES } from './learning-days.mjs'

export default function register(service) {
  const { records } = service
  const { Refusal } = records
  const items = records.define(ITEM, {})
  const series = records.define(SERIES, {})

  const favorites = records.define(FAVORITE, {
    schema: {
      properties: {
        id: { type: 'string' },
        itemId: { type: 'string', minLength: 1 },
        groupId: textField,
        remark: { anyOf: [{ type: 'null' }, { type: 'string', maxLength: 500 }] },
        itemTitle: textField,
        seriesTitle: textField,
        status: textField,
        statusName: textField,
        reviewCount: {},
        nextReviewAt: textField,
      },
      required: ['itemId'],
      additionalProperties: false,
    },
    sort: [['createTime', -1]],
    shown: (record, { user }) => {
      const item = items.get(record.itemId, user)
      return {
        itemTitle: item?.title ?? '',
        seriesTitle: item ? (series.get(item.seriesId, user)?.title ?? '') : '',
        status: item?.status ?? '',
        statusName: STATUS_NAMES[item?.status] ?? '',
        reviewCount: item ? Number(item.reviewCount) || 0 : null,
        nextReviewAt: item?.nextReviewAt ?? '',
      }
    },
    beforeSave: (record, { user }, previous) => {
      const { itemTitle, seriesTitle, status, statusName, reviewCount, nextReviewAt, ...stored } = record
      if (!previous) {
        if (!items.get(stored.itemId, user)) throw new Refusal('学习项目不存在')
        if (favorites.all(user).some((f) => f.itemId === stored.itemId)) throw new Refusal('已收藏该项目')
      }
      if (stored.groupId && !groups.get(stored.groupId, user)) throw new Refusal('分组不存在')
      stored.groupId = stored.groupId || ''
      return stored
    },
  })

  const groups = records.define(FAVORITE_GROUP, {
    schema: {
      properties: {
        id: { type: 'string' },
        name: { type: 'string', minLength: 1, maxLength: 50 },
        sortNo: {},
        itemCount: {},
      },
      required: ['name'],
      additionalProperties: false,
    },
    sort: [
      ['sortNo', 1],
      ['createTime', 1],
    ],
    shown: (record, { user }) => ({ itemCount: favorites.all(user).filter((f) => f.groupId === record.id).length }),
    beforeSave: (record, { user }, previous) => {
      const { itemCount, ...stored } = record
      if (!String(stored.name).trim()) throw new Refusal('请输入分组名称')
      if (!previous) stored.sortNo = groups.all(user).reduce((max, g) => Math.max(max, Number(g.sortNo) || 0), 0) + 1
      return stored
    },
    afterRemove: (id, { user }) => {
      for (const f of favorites.all(user).filter((x) => x.groupId === id))
        service.store.put(FAVORITE, { ...f, groupId: '' })
    },
  })

  const listOf = (user, keep) => ({
    data: favorites
      .query({}, user)
      .filter(keep)
      .map((f) => favorites.show(f, user)),
  })
  service.route('GET', `/pro${FAVORITE}listUngrouped`, ({ user }) => listOf(user, (f) => !f.groupId))
  service.route('GET', `/pro${FAVORITE}listByGroup`, ({ query, user }) =>
    listOf(user, (f) => f.groupId === String(query.groupId ?? '')),
  )
  service.route('GET', `/pro${FAVORITE}favoriteItemIds`, ({ user }) => ({
    data: favorites.all(user).map((f) => f.itemId),
  }))
  service.route('DELETE', `/pro${FAVORITE}byItem/:itemId`, ({ params, user }) => {
    for (const f of favorites.all(user).filter((x) => x.itemId === params.itemId)) favorites.remove(f.id, user)
    return { message: '' }
  })
  service.route('PUT', `/pro${FAVORITE}moveGroup`, ({ body, user }) => {
    const ids = Array.isArray(body?.ids) ? body.ids.map(String) : []
    const groupId = body?.groupId ? String(body.groupId) : ''
    if (groupId && !groups.get(groupId, user)) throw new Refusal('分组不存在')
    for (const id of ids) {
      const f = favorites.get(id, user)
      if (f) service.store.put(FAVORITE, { ...f, groupId })
    }
    return { data: ids.length, message: '' }
  })
  service.route('PUT', `/pro${FAVORITE_GROUP}sort`, ({ body, user }) => {
    const ids = Array.isArray(body?.sortIds) ? body.sortIds.map(String) : []
    ids.forEach((id, index) => {
      const g = groups.get(id, user)
      if (g) service.store.put(FAVORITE_GROUP, { ...g, sortNo: index + 1 })
    })
    return { data: true, message: '' }
  })
}
