#pragma once
// The platform modules the pages call through the bridge, each command registered under the
// name the permission set uses. Argument keys (camelCase) and answers:
//
//   core:event|listen      {event}                      -> listener id (number)
//   core:event|unlisten    {event, id}                  -> null
//   core:event|emit        {event, payload?}            -> null; to every window
//   core:event|emit_to     {target, event, payload?}    -> null; to the window labelled target
//   dialog|message         {message, title?, kind?: "info"|"warning"|"error"} -> null once closed
//   dialog|confirm         {message, title?}            -> boolean (not granted to any page)
//   dialog|save            {options: {title?, defaultPath?}} (or the same keys flat)
//                                                       -> chosen path or null; the path becomes
//                                                          writable for the rest of the process
//   dialog|open            {options: {title?}}          -> chosen path or null
//   fs|write_file          {path, data, encoding: "base64"} or {path, data: text}
//                          or {path, contents: byte array or text} -> null
//   fs|read_file           {path}                       -> byte array
//   fs|read_text_file      {path}                       -> text
//   fs|exists              {path}                       -> boolean
//   core:path|resolve_directory {directory: "download", "document", "desktop", "home", ...} -> path
//   core:path|join, resolve {paths: [..]};  normalize, dirname, extname, is_absolute {path};
//   core:path|basename     {path, ext?}
//   shell|open             {url} (or {path}) -> null; http and https only
//   core:app|version, name, identifier, runtime_version -> text
//   core:window|get_all_windows -> labels; is_visible, is_minimized {label?} -> boolean;
//   core:window|primary_monitor -> {position:{x,y}, size:{width,height}, scaleFactor} or null;
//   core:window|scale_factor -> number
// Every file command checks its path against the file scope first: "forbidden path: <path>".
#include "lib/bridge/bridge.h"
#include "lib/bridge/module_args.h"

namespace orvela::bridge {

struct PlatformCommandEntry {
  std::string_view name;  // "<module>|<command>"
  PlatformCommand run;
};
const std::vector<PlatformCommandEntry>& platform_command_table();

// Adds every row of the table to the bridge.
void add_platform_modules(Bridge& bridge);

}  // namespace orvela::bridge
