// What the task pages' browser tests add to the task records: a way to seed a user's tasks,
// categories and goals in one call.

export default function register(service) {
  /** Seeds records for a user (the demo account's categories when none are given). */
  service.seedTasks = (user, tasks, { categories, goals } = {}) => {
    const { records } = service
    for (const c of categories ?? [{ id: 'cat-work', name: '工作' }, { id: 'cat-life', name: '生活' }, { id: 'cat-study', name: '学习' }]) {
      records.type('/mconfig/taskCategory/').insert(c, user, { keepId: true })
    }
    for (const g of goals ?? []) records.type('/goal/goal/').insert({ status: 'IN_PROGRESS', ...g }, user, { keepId: true })
    for (const t of tasks) records.type('/personaltask/task/').insert({ status: 'PENDING', ...t }, user, { keepId: true })
  }
}
