// A heavy account's trees: every tree-list page with 1,500 records in its tree draws a window's
// worth of nodes, and a node far down the tree is reached by scrolling it, selected, highlighted
// and filters the list. The bound counts nodes in the page, never how long it took.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { heavyYearOnce, useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness({ closePages: true })
// one heavy year for the file: the tests only read it
const seedOnce = heavyYearOnce(h)

// a 26 px node in a tree some 700 px tall, with the few drawn ahead of the window
const DRAWN_AT_ONCE = 60

const TREE_PAGES = [
  { page: '用户', path: '/system/user', list: 'user', parent: 'organization' },
  { page: '用户组', path: '/system/userGroup', list: 'userGroup', parent: 'userGroup' },
  { page: '组织机构', path: '/system/organization', list: 'organization', parent: 'organization' },
  { page: '权限项', path: '/system/permissionItem', list: 'permissionItem', parent: 'permissionItem' },
  { page: '字典类型', path: '/system/dictionaryType', list: 'dictionaryType', parent: 'dictionaryType' },
  { page: '字典项', path: '/system/dictionaryItem', list: 'dictionaryItem', parent: 'dictionaryType' },
]

for (const { page: title, path, list, parent } of TREE_PAGES) {
  test(`${title} with 1,500 tree records: a window's worth of nodes, the last root reached and selected`, async () => {
    seedOnce()
    const { page, errors } = await h.openPage(path, {
      signedIn: true,
      shell: {},
      viewport: { width: 1200, height: 800 },
      ready: '.aside-tree .el-tree-node.is-current',
    })
    const nodes = page.locator('.aside-tree .el-tree-node')
    const drawn = await nodes.count()
    assert.ok(drawn > 10 && drawn <= DRAWN_AT_ONCE, `${drawn} tree nodes drawn at once`)
    const firstKeys = await nodes.evaluateAll((all) => all.map((n) => n.dataset.key))

    // the last root of the tree the service answers, far below the window
    const { token } = h.service.signIn('demo')
    const answer = await fetch(`${h.service.url}/pro/system/${parent}/tree`, { headers: { 'X-Token': token } })
    const roots = (await answer.json()).data
    assert.ok(roots.length > DRAWN_AT_ONCE, `${roots.length} roots`)
    const last = roots.at(-1)
    assert.ok(!firstKeys.includes(last.id))

    const target = page.locator(`.aside-tree .el-tree-node[data-key="${last.id}"]`)
    await waitUntil(
      async () => {
        // the tree scrolls in its own window, as a wheel over it would
        await page.locator('.aside-tree .el-tree-virtual-list').evaluate((el) => (el.scrollTop = el.scrollHeight))
        return (await target.count()) === 1
      },
      { message: `${last.label} never drawn` },
    )
    assert.ok((await nodes.count()) <= DRAWN_AT_ONCE)
    await target.locator('.el-tree-node__content').click()
    await waitUntil(() => h.service.calls('GET', `/pro/system/${list}/page*`).some((c) => c.query[parent] === last.id))
    await page.locator(`.aside-tree .el-tree-node.is-current[data-key="${last.id}"]`).waitFor()
    assert.equal((await target.locator('.el-tree-node__label').textContent()).trim(), last.label)
    assert.deepEqual(errors, [])
  })
}
