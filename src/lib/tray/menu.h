#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvela::tray {

// Identifiers of the tray menu entries that something refers to.
inline constexpr std::string_view kShowWindowId = "show_window";
inline constexpr std::string_view kTomatoMenuId = "tomato_menu";
inline constexpr std::string_view kTomatoStartId = "tomato_start";
inline constexpr std::string_view kTomatoResetId = "tomato_reset";
inline constexpr std::string_view kTomatoToggleId = "tomato_toggle";
inline constexpr std::string_view kTomatoEndId = "tomato_end";
inline constexpr std::string_view kReminderCustomId = "reminder_custom";
inline constexpr std::string_view kVisitWebId = "visit_web";
inline constexpr std::string_view kCheckUpdateId = "check_update";
inline constexpr std::string_view kAutoStartId = "auto_start";
inline constexpr std::string_view kQuitId = "quit_app";

enum class MenuEntryKind { item, check_item, submenu, separator };

// One entry of the tray menu as it is built. A submenu without an identifier gets one from the
// menu service.
struct MenuEntry {
  MenuEntryKind kind = MenuEntryKind::item;
  std::string id;
  std::string label;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuEntry> children;
};

// The tray menu, top level first, each submenu with its entries, in display order.
const std::vector<MenuEntry>& tray_menu_layout();

// What picking a menu entry does.
struct MenuAction {
  enum class Kind {
    none,
    show_main,          // show and focus the main window
    tray_action,        // tell the page: `payload` is "start", "reset", "toggle" or "end"
    reminder,           // a delayed reminder in `minutes`
    custom_reminder,    // bring the main window forward, then ask the page for a custom delay
    visit_web,          // open the service's web site in the default browser
    check_update,       // bring the main window forward, then run the page's update check
    toggle_auto_start,  // switch start at login over
    quit,               // leave the event loop with code 0
  };
  Kind kind = Kind::none;
  std::string_view payload;
  std::uint64_t minutes = 0;
  bool operator==(const MenuAction&) const = default;
};

// Identifiers match whole and case-sensitively; anything else, submenus included, does nothing.
MenuAction menu_action_for(std::string_view id);

}  // namespace orvela::tray
