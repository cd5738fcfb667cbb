// Every dialog of the demo's personal menus saved as a user would (see write-walk.mjs), with the
// steps of the pages that are not generated lists: on the task list a reminder, tasks added by the
// quick-add line and its form, one completed and reopened, pinned and unpinned, and a day reordered;
// a habit made, checked in both ways, saved unchanged, reordered, paused and resumed; an
// anniversary, a review, a learning series with an item and a goal each made and saved again
// unchanged; a day's note written; a favourite's remark.
import { test } from 'node:test'
import { useHarness } from '../lib/suite.mjs'
import {
  act,
  assertEverythingKept,
  drag,
  hover,
  menuGroup,
  openDemoWalk,
  press,
  saveForm,
  typeLine,
  walkPages,
} from '../lib/write-walk.mjs'
import { waitPageSettled } from '../lib/menu-walk.mjs'

const h = useHarness({ closePages: true })
const box = (page) => page.locator('.el-message-box:visible')
const QUICK_ADD = '.task-list-page__quick-add .quick-add__input input'
const habitCard = (name) => `.habit-card:has(.habit-card__name:text-is("${name}"))`
const anniversaryCard = (name) => `.anniversary-card:has(.anniversary-card__name:has-text("${name}"))`
const menuEntry = (text) => `.el-dropdown-menu__item:text-is("${text}")`
const taskRow = (name) => `.task-row:has(.task-row__name:text-is("${name}"))`

const OWN_STEPS = {
  '/taskList': [
    async (walk, { title }) => {
      const { page } = walk
      // the demo's all-day task, reminded the day before at 09:00: its reminders saved as they are
      await page.locator('.task-row:visible .task-row__name', { hasText: '交房租' }).first().click()
      const layer = page.locator('.task-floating-layer')
      await act(walk, title, '提醒（全天任务）', async () => {
        await page.locator('[data-row="提醒"]:visible').first().click()
        await layer.getByRole('button', { name: '提前1天', pressed: true }).waitFor()
        await layer.getByRole('button', { name: '确定' }).click()
      })
      await page.keyboard.press('Escape')
    },
    // a line with a time is added at once; one without opens the add form with its name
    press('快速添加', typeLine(QUICK_ADD, '明天9点部门例会'), { shows: taskRow('部门例会') }),
    saveForm('新增（表单）', { open: typeLine(QUICK_ADD, '整理书架'), form: '.task-add-dialog' }),
    press('状态（完成）', `${taskRow('部门例会')} .task-row__check`, { shows: `${taskRow('部门例会')}.is-completed` }),
    press('状态（恢复为待办）', `${taskRow('部门例会')} .task-row__check`, {
      shows: `${taskRow('部门例会')}:not(.is-completed)`,
    }),
    // the row moves to the pinned group and back, which may take it out of view and close its card
    press('置顶', [`${taskRow('部门例会')} .task-row__name`, '.task-floating-detail__pin:text-is("置顶")']),
    press('取消置顶', [`${taskRow('部门例会')} .task-row__name`, '.task-floating-detail__pin:text-is("取消置顶")'], {
      then: '.task-floating-detail__close',
    }),
    drag('排序（拖动）', {
      from: `.task-group:has(${taskRow('部门例会')}) .task-row >> nth=0`,
      to: `.task-group:has(${taskRow('部门例会')}) .task-row >> nth=-1`,
    }),
  ],
  '/learning/favorite': async (walk, { title }) => {
    const { page } = walk
    await act(walk, title, '备注', async () => {
      await page.locator('.favorite-card__remark-edit:visible').first().click()
      await box(page).locator('textarea').fill('反复出错的地方')
      await box(page).locator('.el-message-box__btns .el-button--primary').click()
    })
  },
  '/goal/goal': async (walk, { title }) => {
    const { page } = walk
    const form = page.locator('.el-dialog:visible').filter({ has: page.locator('.goal-form-save') })
    await act(walk, title, '新建目标', async () => {
      await page.locator('.goal-page__create:visible').click()
      await form.locator('input').first().fill('读完 4 本书')
      await form.locator('.goal-form-save').click()
      await form.waitFor({ state: 'hidden' })
    })
    await waitPageSettled(walk.session, title)
    await act(walk, title, '编辑（不改动保存）', async () => {
      await page.locator('.goal-page__edit:visible').first().click()
      await form.locator('.goal-form-save').click()
      await form.waitFor({ state: 'hidden' })
    })
  },
  '/habit/habitList': [
    saveForm('新建习惯', {
      open: ['.habit-more', menuEntry('新建习惯')],
      form: '.habit-detail',
      fill: { '.habit-form-name input': '饭后散步' },
      save: '.habit-detail__save',
    }),
    saveForm('从模板创建', {
      open: ['.habit-more', menuEntry('从模板创建'), '.template-card:has-text("少刷手机")', '.template-use'],
      form: '.habit-detail',
      save: '.habit-detail__save',
    }),
    // a habit recorded at once, and one that asks for the amount and a reflection
    press('打卡', `${habitCard('喝水')} .habit-check`),
    saveForm('打卡（填写数量与心得）', {
      open: `${habitCard('阅读 20 页')} .habit-check`,
      form: '.habit-checkin-dialog',
      fill: { textarea: '读完第三章' },
      save: '.checkin-confirm',
    }),
    saveForm('编辑（不改动保存）', {
      open: [`${habitCard('早起')} .habit-card__name`, '.habit-drawer .drawer-menu', menuEntry('编辑习惯')],
      form: '.habit-detail',
      save: '.habit-detail__save',
      then: '.drawer-top__back',
    }),
    press('调整顺序（保存排序）', ['.habit-more', menuEntry('调整顺序'), '.habit-sort-save']),
  ],
  '/anniversary/anniversary': [
    saveForm('新建纪念日', {
      open: '.anniversary-page__create',
      form: '.anniversary-form',
      fill: { '.anniversary-form__name input': '搬家纪念' },
      save: '.anniversary-form__save',
    }),
    saveForm('新建纪念日（农历，提前提醒）', {
      open: [
        '.anniversary-page__create',
        '.anniversary-form__date-type .el-radio-button:has-text("农历")',
        '.anniversary-form__remind',
        '.anniversary-form__lead',
      ],
      form: '.anniversary-form',
      fill: { '.anniversary-form__name input': '奶奶生日' },
      save: '.anniversary-form__save',
    }),
    saveForm('编辑（不改动保存）', {
      open: ['.anniversary-card', '.anniversary-detail__edit'],
      form: '.anniversary-form',
      save: '.anniversary-form__save',
    }),
    press('归档', [`${anniversaryCard('搬家纪念')} .anniversary-card__menu`, menuEntry('归档')], {
      shows: '.anniversary-group__title--archived',
    }),
    press('启用', [
      '.anniversary-group__title--archived',
      `${anniversaryCard('搬家纪念')}.is-archived .anniversary-card__menu`,
      menuEntry('启用'),
    ]),
  ],
  // a day's note is saved when the user moves on to another day
  '/dailyNote/note': press('写日悟', [
    typeLine('.dn-editor__text textarea', '今天把走查跑通了', null),
    'td[data-date="2026-12-15"]',
  ]),
  '/review/review': [
    saveForm('新增', {
      open: '.review-page__buttons [data-action="add"]',
      form: '.review-editor',
      fill: { '.review-reflection textarea': '按时完成了本周的计划' },
      save: '[data-action="save"]',
    }),
    saveForm('修改（不改动保存）', {
      open: '.el-table__row [data-action="modify"]',
      form: '.review-editor',
      save: '[data-action="save"]',
    }),
  ],
  // a new series opens as its own page, where its items are added
  '/learning/learningSeries': [
    saveForm('新建系列', {
      open: '.learning-series__create',
      form: '.learning-series-form',
      fill: { '.learning-series-form__title input': '算法入门' },
      save: '.learning-series-form__save',
    }),
    saveForm('新增项目', {
      open: '.learning-items__add',
      form: '.learning-item-form',
      fill: {
        '.learning-item-fields__title input': '二分查找',
        '.learning-item-fields__url input': 'http://127.0.0.1/notes/1',
      },
      save: '.learning-item-form__save',
    }),
    saveForm('编辑项目（不改动保存）', {
      open: [hover('.learning-item-card'), '.learning-item-card__edit'],
      form: '.learning-item-form',
      save: '.learning-item-form__save',
    }),
    saveForm('编辑系列（不改动保存）', {
      open: '.learning-series-info__edit',
      form: '.learning-series-form',
      save: '.learning-series-form__save',
    }),
  ],
  '/habit/habitAllList': async (walk, { title }) => {
    const { page } = walk
    const card = page.locator('.habit-all-card:visible').first()
    const name = await card.locator('.habit-all-card__name').innerText()
    await act(walk, title, '暂停', async () => {
      await card.locator('.habit-all-card__PAUSED').click()
      await box(page).locator('.el-message-box__btns .el-button--primary').click()
    })
    await page.locator('.habit-all__tabs .el-tabs__item', { hasText: '暂停中' }).click()
    const paused = page.locator('.habit-all-card:visible').filter({ hasText: name })
    await act(walk, title, '恢复', async () => {
      await paused.locator('.habit-all-card__ACTIVE').click()
      await box(page).locator('.el-message-box__btns .el-button--primary').click()
    })
  },
}

for (const [group, prefixes] of [
  ['task and time-log', ['/taskList', '/assistive/', '/personaltask/', '/weekPlan/', '/taskPlanning/', '/tool/']],
  ['habit, goal, learning and review', ['/habit/', '/goal/', '/learning/', '/review/', '/dailyNote/', '/anniversary/']],
  ['settings and statistics', ['/mconfig/', '/statistic/', '/ops/', '/contentextraction/']],
]) {
  test(`the ${group} pages take every write their dialogs and row actions send`, async () => {
    const walk = await walkPages(await openDemoWalk(h), menuGroup(...prefixes), OWN_STEPS)
    assertEverythingKept(walk)
  })
}
