// Charts are made one to a task, in the order they asked: making a chart (laying it out and
// drawing its canvas) takes tens of milliseconds, and a page of seven made in one task froze the
// window for half a second after its answers came. Between two tasks the window draws a frame and
// takes the user's input.

const queue = []
let running = false
// a window function is called on the window, never stored as another object's member
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0))

/**
 * Runs `job` in a task of its own after those queued before it. Answers a function that takes the
 * job back while it still waits.
 */
export function queueChartJob(job) {
  const entry = { job }
  queue.push(entry)
  if (!running) run()
  return () => {
    const at = queue.indexOf(entry)
    if (at >= 0) queue.splice(at, 1)
  }
}

async function run() {
  running = true
  while (queue.length) {
    await nextTask()
    const entry = queue.shift()
    try {
      entry?.job()
    } catch (error) {
      // one chart that cannot be drawn leaves the others to be drawn
      console.error(error)
    }
  }
  running = false
}
