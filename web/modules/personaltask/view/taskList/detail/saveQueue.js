// Changes made in one detail card run one after another. A field save sends the whole record: it
// reads the task afresh, lays the changed fields over it and writes it back, so two quick edits
// (name, then remark) never overwrite each other with a stale copy. One-field requests (status,
// priority, pin, dates, ...) run in the same line, so a whole-record save started earlier can
// never write an old value back over them.
//
// A card that closes while its saves are still running `release`s them: they still run, and
// their outcome goes to the queue's `onReleased` listener (the hosting list reloads) instead of
// the card that is gone.

export const LOAD_FAILED_TEXT = '任务数据加载失败'

const recordOf = (answer) =>
  answer && typeof answer === 'object' && 'data' in answer && !('id' in answer) ? answer.data : answer

/**
 * `get(id)` and `modify(record)` are the task API's; `onReleased({taskId, ok, error})` hears the
 * outcome of work whose owner has released it.
 */
export function createSaveQueue({ get, modify, onReleased = () => {} } = {}) {
  let tail = Promise.resolve()
  let running = 0
  const released = new Set()

  /** Runs `job()` after everything queued before it; answers its result or its failure. `owner` is
   * the card that asked, `taskId` the task the work is about. */
  function run(job, { owner, taskId } = {}) {
    running += 1
    const result = tail.then(() => job())
    tail = result.then(
      () => undefined,
      () => undefined,
    )
    const settle = (ok, error) => {
      running -= 1
      if (owner !== undefined && released.has(owner)) onReleased({ taskId, ok, error })
    }
    result.then(
      () => settle(true),
      (error) => settle(false, error),
    )
    return result
  }

  /** Saves `fields` of task `taskId` as a whole record; answers the record as sent. */
  function saveFields(taskId, fields, { owner } = {}) {
    return run(
      async () => {
        const current = recordOf(await get(taskId))
        if (!current || typeof current !== 'object' || !current.id) throw new Error(LOAD_FAILED_TEXT)
        const record = { ...current, ...fields, id: taskId }
        await modify(record)
        return record
      },
      { owner, taskId },
    )
  }

  return {
    run,
    saveFields,
    /** Work of `owner` still running reports to `onReleased` from now on. */
    release(owner) {
      if (owner !== undefined) released.add(owner)
    },
    get idle() {
      return running === 0
    },
    /** Settles once everything queued so far has finished. */
    whenIdle: () => tail,
  }
}
