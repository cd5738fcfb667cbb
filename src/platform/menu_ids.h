#pragma once
// The rule for menu entry identifiers that every backend applies, through this one function:
// a submenu without an identifier is named "submenu-N"; an identifier already used is refused.
#include <functional>
#include <string>
#include <string_view>

#include "platform/app.h"

namespace orvela::platform {

// Answers the identifier the new entry gets. `submenus` counts the names given so far (the
// backend keeps it); `taken` says whether the backend already has an entry with that identifier.
Result<std::string> claim_menu_id(MenuEntry::Kind kind, std::string id, int& submenus,
                                  const std::function<bool(std::string_view)>& taken);

}  // namespace orvela::platform
