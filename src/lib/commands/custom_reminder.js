// Opens the page's custom-reminder dialog; a page that has not published the opener gets the DOM
// event instead. Run in the main window shortly after the tray brought it forward.
(function () {
  try {
    if (window.__showCustomReminderDialog) {
      window.__showCustomReminderDialog();
    } else {
      window.dispatchEvent(new CustomEvent('show-custom-reminder'));
    }
  } catch (e) {
    console.error('显示自定义提醒对话框失败:', e);
  }
})();
