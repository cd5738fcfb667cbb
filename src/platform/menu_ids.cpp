#include "platform/menu_ids.h"

namespace orvela::platform {

Result<std::string> claim_menu_id(MenuEntry::Kind kind, std::string id, int& submenus,
                                  const std::function<bool(std::string_view)>& taken) {
  if (kind == MenuEntry::Kind::submenu && id.empty()) {
    do {
      id = "submenu-" + std::to_string(++submenus);
    } while (taken(id));
    return id;
  }
  // Entries without an identifier (separators) report no events, so any number may exist.
  if (!id.empty() && taken(id)) return make_error("menu id " + id + " is already used");
  return id;
}

}  // namespace orvela::platform
