// The custom-reminder dialog registers how to open itself; the shell's entry points call this.
let opener = null

export function registerCustomReminderOpener(fn) {
  opener = typeof fn === 'function' ? fn : null
}

export function openCustomReminderDialog() {
  if (opener) opener()
  else console.warn('自定义提醒对话框尚未就绪')
}
