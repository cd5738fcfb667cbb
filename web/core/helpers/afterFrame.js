// Runs `fn` in a task of its own after the next frame: a heavy part (a calendar grid, charts, a
// month's events) made there leaves the frame that shows the page's data to be drawn first,
// instead of freezing the window for both at once.
export const afterFrame = (fn) => requestAnimationFrame(() => setTimeout(fn))

/** A promise of the task after the next frame. */
export const nextFramePassed = () => new Promise((resolve) => afterFrame(resolve))
