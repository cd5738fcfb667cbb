/*
 * Decodes the page's JSON report into the tray's state types, or words the reason why a value does
 * not fit. Records go through read_record, driven by tables that pair field names with readers;
 * enumerations go through read_unit_enum. The tables call back into the public decoders for nested
 * values, so the same rules hold at each level and the first reason travels up unchanged.
 */
#include "lib/tray/state_json.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <span>
#include <vector>

#include "lib/text/cut_text.h"

namespace orvela::tray {
namespace {

using nlohmann::json;

// How a found value is named in a reason.
std::string describe(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "boolean `" + v.dump() + "`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "integer `" + v.dump() + "`";
    case json::value_t::number_float:
      return "floating point `" + v.dump() + "`";
    case json::value_t::string:
      // The text is cut first and then dumped as JSON, which adds the quotes and escapes. The
      // replace handler matters because the default one throws on invalid UTF-8.
      return "string " + json(text::cut_text(v.get_ref<const std::string&>(), text::kMaxQuotedChars))
                             .dump(-1, ' ', false, json::error_handler_t::replace);
    case json::value_t::array:
      return "sequence";
    case json::value_t::object:
      return "map";
    default:
      return "unsupported value";
  }
}

std::string invalid_type(const json& found, std::string_view expected) {
  return "invalid type: " + describe(found) + ", expected " + std::string(expected);
}

std::string invalid_value(const json& found, std::string_view expected) {
  return "invalid value: " + describe(found) + ", expected " + std::string(expected);
}

constexpr std::string_view kU64 = "an unsigned 64-bit integer";
constexpr std::string_view kI64 = "a signed 64-bit integer";

// Field decoders write into the record and return a reason on a fault.
using Fault = std::optional<std::string>;

Fault read_u64(const json& v, std::uint64_t& out) {
  // The unsigned test comes first because is_number_integer is true for unsigned values too. The
  // signed branch below then sees only signed storage, where -1 is refused as an invalid value,
  // while 1.0 is a float and fails as an invalid type.
  if (v.is_number_unsigned()) {
    out = v.get<std::uint64_t>();
    return std::nullopt;
  }
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    if (n < 0) return invalid_value(v, kU64);
    out = static_cast<std::uint64_t>(n);
    return std::nullopt;
  }
  return invalid_type(v, kU64);
}

Fault read_optional_i64(const json& v, std::optional<std::int64_t>& out) {
  // An explicit null clears the time, giving the same result as leaving the key out of the object
  // form.
  if (v.is_null()) {
    out.reset();
    return std::nullopt;
  }
  if (v.is_number_unsigned()) {
    const auto n = v.get<std::uint64_t>();
    // Checked before the cast: 9223372036854775807 is the largest value kept, and one more is
    // refused rather than turning negative.
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return invalid_value(v, kI64);
    }
    out = static_cast<std::int64_t>(n);
    return std::nullopt;
  }
  if (v.is_number_integer()) {
    out = v.get<std::int64_t>();
    return std::nullopt;
  }
  return invalid_type(v, kI64);
}

Fault read_bool(const json& v, bool& out) {
  // There is no coercion: 0, 1 and the string "true" are all refused.
  if (!v.is_boolean()) return invalid_type(v, "a boolean");
  out = v.get<bool>();
  return std::nullopt;
}

// A label the page hands over becomes a menu item's text: a long one is cut, never refused, so
// the menu stays usable whatever the page sends.
Fault read_label(const json& v, std::string& out) {
  if (!v.is_string()) return invalid_type(v, "a string");
  out = text::cut_text(v.get_ref<const std::string&>(), text::kMaxLabelChars);
  return std::nullopt;
}

template <class E, std::size_t N>
Decoded<E> read_unit_enum(const json& v, const std::array<std::pair<std::string_view, E>, N>& names) {
  auto unknown = [&](const std::string& found) {
    std::string why = "unknown variant `" + text::cut_text(found, text::kMaxQuotedChars) + "`, expected ";
    // Two names are worded as "expected work or rest", a longer list as "expected one of idle,
    // running, completed", each name in backquotes.
    if (N == 2) {
      why += "`" + std::string(names[0].first) + "` or `" + std::string(names[1].first) + "`";
    } else {
      why += "one of ";
      for (std::size_t i = 0; i < N; ++i) {
        why += (i ? ", `" : "`") + std::string(names[i].first) + "`";
      }
    }
    return Decoded<E>::fail(why);
  };
  auto lookup = [&](const std::string& text) -> std::optional<E> {
    // Names must match whole and in the same case.
    for (const auto& [name, value] : names) {
      if (name == text) return value;
    }
    return std::nullopt;
  };
  if (v.is_string()) {
    const auto& text = v.get_ref<const std::string&>();
    if (auto e = lookup(text)) return {e, {}};
    return unknown(text);
  }
  if (v.is_object()) {
    // The externally tagged form {"rest": null}.
    if (v.size() != 1) return Decoded<E>::fail(invalid_value(v, "map with a single key"));
    // The size check above guarantees that there is exactly one member, so begin can be read.
    const auto member = v.begin();
    const std::string& name = member.key();
    const json& payload = member.value();
    // The name is judged before the payload, so an object with the key nap and the value 1 is
    // reported as an unknown variant, not as a bad payload.
    auto e = lookup(name);
    if (!e) return unknown(name);
    if (!payload.is_null()) return Decoded<E>::fail(invalid_type(payload, "unit value"));
    return {e, {}};
  }
  return Decoded<E>::fail(invalid_type(v, "string or map"));
}

// One row of a record's table: the reader decodes a value straight into its own member of the
// record. The required flag counts only in the object form, since the array form needs every
// position filled.
template <class T>
struct Field {
  std::string_view name;
  bool required;
  std::function<Fault(const json&, T&)> read;
};

// Turns a decoder's result into the field readers' convention, where an engaged Fault means
// failure. On failure the target is left untouched.
template <class T>
Fault from_decoded(Decoded<T> d, T& out) {
  if (!d.ok()) return std::move(d.reason);
  out = std::move(*d.value);
  return std::nullopt;
}

// The record scheme shared by the three records: object by key or array by position.
template <class T>
Decoded<T> read_record(const json& v, std::string_view description, std::span<const Field<T>> fields) {
  // Value-initialized, so an optional field that never appears keeps its default. On a fault the
  // partly filled record is discarded.
  T record{};
  const std::size_t n = fields.size();
  if (v.is_object()) {
    std::vector<bool> seen(n, false);
    // nlohmann's object keeps its keys sorted, so this visits them in ascending byte order.
    for (const auto& [key, value] : v.items()) {
      for (std::size_t i = 0; i < n; ++i) {
        if (fields[i].name != key) continue;
        // Key order decides which of several faults is reported: in a state object a bad items
        // value is named before a bad seq, although seq comes first in the table.
        if (auto fault = fields[i].read(value, record)) return Decoded<T>::fail(std::move(*fault));
        seen[i] = true;
        break;
      }
    }
    // Runs after all present values were read, so a bad value is reported ahead of a missing one.
    // Missing fields are named in table order: an empty state object gives missing field seq.
    for (std::size_t i = 0; i < n; ++i) {
      if (fields[i].required && !seen[i]) {
        return Decoded<T>::fail("missing field `" + std::string(fields[i].name) + "`");
      }
    }
    return {std::move(record), {}};
  }
  if (v.is_array()) {
    // Each field needs its slot here, optional ones included, so an absent time is sent as null. A
    // state array of 6 elements has all six decoded first and then fails with "invalid length 6,
    // expected struct TrayTomatoState with 7 elements".
    for (std::size_t i = 0; i < n; ++i) {
      if (i >= v.size()) {
        return Decoded<T>::fail("invalid length " + std::to_string(v.size()) + ", expected " +
                                std::string(description) + " with " + std::to_string(n) + " elements");
      }
      if (auto fault = fields[i].read(v[i], record)) return Decoded<T>::fail(std::move(*fault));
    }
    // Surplus elements are noticed only once the known fields have decoded, so a fault in one of
    // those is reported instead.
    if (v.size() > n) {
      return Decoded<T>::fail("invalid length " + std::to_string(v.size()) +
                              ", expected fewer elements in array");
    }
    return {std::move(record), {}};
  }
  return Decoded<T>::fail(invalid_type(v, description));
}

// Row order is the position in the array form, so reordering rows changes which arrays are
// accepted. The three tables hold std::function objects and are built during start-up, so the
// record decoders must not be called from another source file's static initializers.
const std::array<Field<TrayMenuItem>, 2> kMenuItemFields{{
    {"enabled", true, [](const json& v, TrayMenuItem& r) { return read_bool(v, r.enabled); }},
    {"label", true, [](const json& v, TrayMenuItem& r) { return read_label(v, r.label); }},
}};

Fault read_item(const json& v, TrayMenuItem& out) { return from_decoded(deserialize_tray_menu_item(v), out); }

const std::array<Field<TrayItems>, 4> kItemsFields{{
    {"start", true, [](const json& v, TrayItems& r) { return read_item(v, r.start); }},
    {"reset", true, [](const json& v, TrayItems& r) { return read_item(v, r.reset); }},
    {"toggle", true, [](const json& v, TrayItems& r) { return read_item(v, r.toggle); }},
    {"end", true, [](const json& v, TrayItems& r) { return read_item(v, r.end); }},
}};

// The two times are the only optional fields in the three tables; in the array form they sit at
// indexes 3 and 4.
const std::array<Field<TrayTomatoState>, 7> kStateFields{{
    {"seq", true, [](const json& v, TrayTomatoState& r) { return read_u64(v, r.seq); }},
    {"mode", true,
     [](const json& v, TrayTomatoState& r) { return from_decoded(deserialize_tomato_mode(v), r.mode); }},
    {"status", true,
     [](const json& v, TrayTomatoState& r) { return from_decoded(deserialize_tomato_status(v), r.status); }},
    {"endsAtMs", false, [](const json& v, TrayTomatoState& r) { return read_optional_i64(v, r.endsAtMs); }},
    {"startedAtMs", false,
     [](const json& v, TrayTomatoState& r) { return read_optional_i64(v, r.startedAtMs); }},
    {"submitting", true, [](const json& v, TrayTomatoState& r) { return read_bool(v, r.submitting); }},
    {"items", true,
     [](const json& v, TrayTomatoState& r) { return from_decoded(deserialize_tray_items(v), r.items); }},
}};

}  // namespace

Decoded<TomatoMode> deserialize_tomato_mode(const json& value) {
  static constexpr std::array<std::pair<std::string_view, TomatoMode>, 2> kNames{{
      {"work", TomatoMode::work},
      {"rest", TomatoMode::rest},
  }};
  return read_unit_enum(value, kNames);
}

Decoded<TomatoStatus> deserialize_tomato_status(const json& value) {
  static constexpr std::array<std::pair<std::string_view, TomatoStatus>, 3> kNames{{
      {"idle", TomatoStatus::idle},
      {"running", TomatoStatus::running},
      {"completed", TomatoStatus::completed},
  }};
  return read_unit_enum(value, kNames);
}

Decoded<TrayMenuItem> deserialize_tray_menu_item(const json& value) {
  // The description is quoted in reasons: the number 5 in place of an item gives "invalid type:
  // integer 5, expected struct TrayMenuItem", with the 5 in backquotes.
  return read_record<TrayMenuItem>(value, "struct TrayMenuItem", kMenuItemFields);
}

Decoded<TrayItems> deserialize_tray_items(const json& value) {
  return read_record<TrayItems>(value, "struct TrayItems", kItemsFields);
}

Decoded<TrayTomatoState> deserialize_tray_tomato_state(const json& value) {
  // A reason carries no path to the faulty value: a null label inside the reset item is reported
  // just as "invalid type: null, expected a string".
  return read_record<TrayTomatoState>(value, "struct TrayTomatoState", kStateFields);
}

}  // namespace orvela::tray
