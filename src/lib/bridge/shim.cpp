/*
 * Builds the page script by filling the channel name and frame key into a copy of the embedded
 * source, both encoded by script_safe_json first.
 */
#include "lib/bridge/shim.h"

#include "lib/bridge/message.h"

namespace orvela::bridge {

extern const std::string_view kBridgeShimSource;

namespace {
// Changes the first occurrence only; without a match the text stays unchanged.
void replace_once(std::string& text, std::string_view placeholder, const std::string& value) {
  const auto at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}
}  // namespace

std::string bridge_shim_script(std::string_view channel_name, std::string_view frame_key) {
  std::string script(kBridgeShimSource);
  replace_once(script, "__ORVELA_HANDLER__", script_safe_json(std::string(channel_name)));
  replace_once(script, "__ORVELA_FRAME_KEY__", script_safe_json(std::string(frame_key)));
  return script;
}

}  // namespace orvela::bridge
