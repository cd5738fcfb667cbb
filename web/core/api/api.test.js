import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createService } from '@/core/request/client.js'
import { createRequest } from '@/core/request/facade.js'
import { createFakeTransport } from '@/core/request/testing/fake-transport.js'
import { buildApi, findApiIn } from './build.js'
import { API_TABLE, COMMON_METHOD } from './table.js'
import { OWN_OPERATIONS } from './ownOperations.fixture.js'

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

// Every operation of its own (the template's are checked below for every object that has it).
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
