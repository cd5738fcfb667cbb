#include "platform/app.h"

#include <cstdlib>

#include "platform/page_events.h"

namespace orvela::platform {

Status App::emit(std::string_view event, std::string_view payload_json) {
  auto script = event_dispatch_script(event, payload_json);
  if (!script) return make_error("event payload is not valid JSON");
  return deliver_event("", std::move(*script));
}

Status App::emit_to(std::string_view label, std::string_view event, std::string_view payload_json) {
  if (label.empty()) return make_error("no window label given");
  auto script = event_dispatch_script(event, payload_json);
  if (!script) return make_error("event payload is not valid JSON");
  return deliver_event(label, std::move(*script));
}

Status App::deliver_event(std::string_view label, std::string script) {
  if (!label.empty()) {
    WindowHandle target = window(label);
    if (!target) return make_error("no window labelled " + std::string(label));
    return target->eval(std::move(script));
  }
  Status first_failure;
  for (const std::string& each : window_labels()) {
    WindowHandle target = window(each);
    if (!target) continue;  // closed meanwhile
    Status sent = target->eval(script);
    if (!sent && first_failure) first_failure = sent;
  }
  return first_failure;
}

LocalTime Clock::local_time(std::int64_t epoch_ms) {
  const int offset = utc_offset_seconds(epoch_ms);
  // Floor division so that times before 1970 still land on the right day.
  std::int64_t seconds = epoch_ms / 1000;
  if (epoch_ms % 1000 < 0) --seconds;
  seconds += offset;
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Civil date from days since 1970-01-01 (proleptic Gregorian).
  std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  LocalTime t;
  t.year = static_cast<int>(y);
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  t.utc_offset_seconds = offset;
  return t;
}

}  // namespace orvela::platform

namespace orvela::platform {
std::string effective_instance_name(std::string name) {
  const char* override_name = std::getenv("ORVELA_INSTANCE");
  if (override_name != nullptr && *override_name != '\0') return override_name;
  return name;
}
}  // namespace orvela::platform
