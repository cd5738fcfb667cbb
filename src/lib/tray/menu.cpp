/*
 * Describes the tray menu's fixed layout and translates a picked identifier into an action,
 * without running anything. The reminder table feeds both sides, so a new row there yields the
 * entry and its action together. Other entries are written out in both build_layout and
 * menu_action_for, which must be kept in step.
 */
#include "lib/tray/menu.h"

#include <array>
#include <utility>

namespace orvela::tray {
namespace {

MenuEntry item(std::string_view id, std::string label, bool enabled = true) {
  return {MenuEntryKind::item, std::string(id), std::move(label), enabled, false, {}};
}

MenuEntry separator() { return {MenuEntryKind::separator, {}, {}, true, false, {}}; }

struct ReminderChoice {
  std::string_view id;
  const char* label;
  std::uint64_t minutes;
};

// The identifier's number is the delay in minutes.
constexpr std::array<ReminderChoice, 8> kReminders{{
    {"reminder_1", "1分钟", 1},
    {"reminder_3", "3分钟", 3},
    {"reminder_5", "5分钟", 5},
    {"reminder_10", "10分钟", 10},
    {"reminder_15", "15分钟", 15},
    {"reminder_30", "30分钟", 30},
    {"reminder_60", "1小时", 60},
    {"reminder_120", "2小时", 120},
}};

std::vector<MenuEntry> build_layout() {
  MenuEntry tomato{MenuEntryKind::submenu, std::string(kTomatoMenuId), "番茄钟", true, false, {}};
  // Labels and enabled flags here equal those in default_tray_state, so the menu as laid out
  // agrees with the state held before the first report.
  tomato.children = {item(kTomatoStartId, "启动"), item(kTomatoResetId, "重置"), item(kTomatoToggleId, "切换休息"),
                     separator(), item(kTomatoEndId, "结束", false)};

  MenuEntry reminders{MenuEntryKind::submenu, {}, "延时提醒", true, false, {}};
  for (const auto& r : kReminders) reminders.children.push_back(item(r.id, r.label));
  reminders.children.push_back(separator());
  reminders.children.push_back(item(kReminderCustomId, "自定义..."));

  return {item(kShowWindowId, "显示主窗口"),
          std::move(tomato),
          std::move(reminders),
          item(kVisitWebId, "访问web端"),
          item(kCheckUpdateId, "检查更新"),
          {MenuEntryKind::check_item, std::string(kAutoStartId), "开机启动", true, true, {}},
          item(kQuitId, "退出应用")};
}

}  // namespace

const std::vector<MenuEntry>& tray_menu_layout() {
  // Built once, on the first call; the language makes that initialization thread-safe, and the
  // reference stays valid until static objects are destroyed at exit.
  static const std::vector<MenuEntry> layout = build_layout();
  return layout;
}

// Payloads view string literals, so the returned action may outlive the identifier passed in.
MenuAction menu_action_for(std::string_view id) {
  using K = MenuAction::Kind;
  if (id == kShowWindowId) return {K::show_main, {}, 0};
  if (id == kTomatoStartId) return {K::tray_action, "start", 0};
  if (id == kTomatoResetId) return {K::tray_action, "reset", 0};
  if (id == kTomatoToggleId) return {K::tray_action, "toggle", 0};
  if (id == kTomatoEndId) return {K::tray_action, "end", 0};
  // The number is not parsed out of the identifier: reminder_15 gives 15 because a row says so,
  // while reminder_7 matches no row and ends as none.
  for (const auto& r : kReminders) {
    if (id == r.id) return {K::reminder, {}, r.minutes};
  }
  if (id == kReminderCustomId) return {K::custom_reminder, {}, 0};
  if (id == kVisitWebId) return {K::visit_web, {}, 0};
  if (id == kCheckUpdateId) return {K::check_update, {}, 0};
  if (id == kAutoStartId) return {K::toggle_auto_start, {}, 0};
  if (id == kQuitId) return {K::quit, {}, 0};
  return {};
}

}  // namespace orvela::tray
