#pragma once
#include <string>
#include <string_view>

namespace orvela::bridge {

// The page-side bridge script (see shim/bridge.js for what it defines), posting on the script
// message channel `channel_name`. The same script serves every window: each page asks for its
// own window label as it starts. Every message carries `frame_key` (see PageFrameKey).
std::string bridge_shim_script(std::string_view channel_name, std::string_view frame_key);

}  // namespace orvela::bridge
