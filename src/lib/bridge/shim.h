#pragma once
#include <string>
#include <string_view>

namespace orvela::bridge {

// The page-side bridge script for one window (see shim/bridge.js for what it defines), with the
// window's label and the name of the shell's script message handler filled in.
std::string bridge_shim_script(std::string_view window_label, std::string_view handler_name);

}  // namespace orvela::bridge
