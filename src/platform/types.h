#pragma once
// Plain records passed across the platform layer. No toolkit type appears here.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/rgba_image.h"

namespace orvela::platform {

struct LogicalPosition {
  double x = 0;
  double y = 0;
  bool operator==(const LogicalPosition&) const = default;
};

// What a new window looks like. `url` is relative to the application's own origin
// ("index.html", "index.html#/notification?title=..."); the backend resolves it against its
// scheme. Defaults are those of an ordinary top-level window.
struct WindowOptions {
  std::string label;
  std::string url = "index.html";
  std::string title;
  double width = 800;   // logical inner size
  double height = 600;
  std::optional<LogicalPosition> position;  // absent: the window system places the window
  bool visible = true;
  bool decorations = true;
  bool transparent = false;  // window and web view
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool focused = true;  // window and web view take the focus when created
  bool resizable = true;
};

struct Monitor {
  std::int32_t x = 0;  // physical position of the top-left corner
  std::int32_t y = 0;
  std::uint32_t width = 0;  // physical size of the whole monitor
  std::uint32_t height = 0;
  double scale_factor = 1.0;
};

enum class MouseButton { left, right, middle };
enum class ButtonState { pressed, released };

struct TrayIconEvent {
  enum class Kind { click, double_click, enter, move, leave };
  Kind kind = Kind::click;
  MouseButton button = MouseButton::left;
  ButtonState state = ButtonState::pressed;  // only for clicks: one event per press and per release
  double x = 0;                              // pointer position, physical
  double y = 0;
};

// A message posted by a page through the bridge channel.
struct PageMessage {
  std::string window_label;  // label of the window whose web view posted it
  std::string page_uri;      // the web view's current address
  bool main_frame = true;    // false when the backend knows it came from a sub-frame
  bool our_scheme = false;   // page_uri is an address of the application's own origin
  std::string body;          // the raw text the page posted (JSON by convention)
};

// Answer to a page message: a JSON value, or an error text. Must be called exactly once, on any thread.
using PageReply = std::function<void(Result<std::string> json_value)>;
using PageMessageHandler = std::function<void(const PageMessage&, PageReply)>;

enum class MessageKind { info, warning, error };

struct LocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int utc_offset_seconds = 0;
};

}  // namespace orvela::platform
