/*
 * Checks how a report from the page, once parsed as JSON, becomes a TrayTomatoState or a reason
 * for refusing it. One test fixes the default state, on which the accepting table builds its
 * expectations; the others cover the accepted forms, the exact wording and order of refusals, and
 * the cutting of long texts. decode_text parses a text and hands the result to
 * deserialize_tray_tomato_state, so the cases can be written as plain JSON.
 */
#include "lib/tray/state_json.h"
#include "support/tray_states.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;
using namespace orvela::tray;

namespace {

// The idle report the page sends, with every key present.
const char* const kIdleItems =
    R"({"start":{"enabled":true,"label":"启动"},"reset":{"enabled":true,"label":"重置"},)"
    R"("toggle":{"enabled":true,"label":"切换休息"},"end":{"enabled":false,"label":"结束"}})";

// The seq digit sits at index 7, right after {"seq":, and two cases replace it there, so the text
// must keep starting this way.
std::string idle_report(const std::string& overrides = "") {
  std::string text = R"({"seq":1,"mode":"work","status":"idle","endsAtMs":null,"startedAtMs":null,)"
                     R"("submitting":false,"items":)" +
                     std::string(kIdleItems);
  if (!overrides.empty()) text += "," + overrides;
  return text + "}";
}

// Takes everything but the number from the default state, whose items match kIdleItems.
TrayTomatoState default_with_seq(std::uint64_t seq) { return orvela::test_support::tray_state({.seq = seq}); }

// json::parse throws on malformed text, so the cases must be valid JSON; the reasons under test
// come from the decoder alone.
Decoded<TrayTomatoState> decode_text(const std::string& text) {
  return deserialize_tray_tomato_state(json::parse(text));
}

}  // namespace

TEST(TrayStateDefault, IsAnIdleWorkPhaseWithEndDisabled) {
  // The labels and flags expected here are the ones in kIdleItems; if the two part, the idle cases
  // of the decoding test fail as well.
  const auto s = default_tray_state();
  EXPECT_EQ(s.seq, 0u);
  EXPECT_EQ(s.mode, TomatoMode::work);
  EXPECT_EQ(s.status, TomatoStatus::idle);
  EXPECT_FALSE(s.endsAtMs.has_value());
  EXPECT_FALSE(s.startedAtMs.has_value());
  EXPECT_FALSE(s.submitting);
  EXPECT_EQ(s.items.start, (TrayMenuItem{true, "启动"}));
  EXPECT_EQ(s.items.reset, (TrayMenuItem{true, "重置"}));
  EXPECT_EQ(s.items.toggle, (TrayMenuItem{true, "切换休息"}));
  EXPECT_EQ(s.items.end, (TrayMenuItem{false, "结束"}));
}

TEST(TrayStateDecode, AcceptsTheFormsThePageAndOthersSend) {
  // Takes the end first, then the start; an empty optional stands for a time that is null or
  // absent.
  auto with_times = [](std::optional<std::int64_t> ends, std::optional<std::int64_t> started) {
    auto s = default_with_seq(1);
    s.endsAtMs = ends;
    s.startedAtMs = started;
    return s;
  };
  // The expected result of the mixed-form case. The label of end is empty on purpose: the decoder
  // keeps an empty label and does not fill in the default one.
  auto running_rest = default_with_seq(7);
  running_rest.mode = TomatoMode::rest;
  running_rest.status = TomatoStatus::running;
  running_rest.endsAtMs = 1700000300000;
  running_rest.startedAtMs = 1700000000000;
  running_rest.submitting = true;
  running_rest.items.end.label = "";

  struct Case {
    const char* name;
    std::string text;
    TrayTomatoState expected;
  };
  // Null and absent times mean the same, but 0 and negative times are values. Unknown keys are
  // skipped, and "Seq" with a capital is one of them. A struct may come as an object or as an
  // array in the order seq, mode, status, endsAtMs, startedAtMs, submitting, items, and nested
  // levels may mix the two. An enum may be a string or an object with the name as its one key and
  // null as the value.
  const Case cases[] = {
      {"page idle report", idle_report(), default_with_seq(1)},
      {"times absent",
       R"({"seq":1,"mode":"work","status":"idle","submitting":false,"items":)" + std::string(kIdleItems) + "}",
       default_with_seq(1)},
      {"time zero",
       R"({"seq":1,"mode":"work","status":"idle","endsAtMs":0,"submitting":false,"items":)" +
           std::string(kIdleItems) + "}",
       with_times(0, std::nullopt)},
      {"negative times",
       R"({"seq":1,"mode":"work","status":"idle","endsAtMs":-5,"startedAtMs":-9223372036854775808,)"
       R"("submitting":false,"items":)" +
           std::string(kIdleItems) + "}",
       with_times(-5, INT64_MIN)},
      {"largest signed time",
       R"({"seq":1,"mode":"work","status":"idle","endsAtMs":9223372036854775807,)"
       R"("submitting":false,"items":)" +
           std::string(kIdleItems) + "}",
       with_times(INT64_MAX, std::nullopt)},
      {"seq zero", idle_report().replace(7, 1, "0"), default_with_seq(0)},
      {"largest seq", idle_report().replace(7, 1, "18446744073709551615"), default_with_seq(UINT64_MAX)},
      {"unknown keys at every level are skipped",
       R"({"seq":1,"x":[1,{}],"mode":"work","status":"idle","submitting":false,"Seq":"no",)"
       R"("items":{"start":{"enabled":true,"label":"启动","extra":null},"reset":{"enabled":true,"label":"重置"},)"
       R"("toggle":{"enabled":true,"label":"切换休息"},"end":{"enabled":false,"label":"结束"},"more":{"a":1}}})",
       default_with_seq(1)},
      {"array form",
       R"([1,"work","idle",null,null,false,[[true,"启动"],[true,"重置"],[true,"切换休息"],[false,"结束"]]])",
       default_with_seq(1)},
      {"forms mixed, tagged enums, empty label",
       R"({"seq":7,"mode":{"rest":null},"status":{"running":null},"endsAtMs":1700000300000,)"
       R"("startedAtMs":1700000000000,"submitting":true,)"
       R"("items":[{"enabled":true,"label":"启动"},[true,"重置"],{"label":"切换休息","enabled":true},[false,""]]})",
       running_rest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = decode_text(c.text);
    // The value is read only after success, and the reason is printed when a case is refused.
    ASSERT_TRUE(d.ok()) << d.reason;
    EXPECT_EQ(*d.value, c.expected);
  }
}

TEST(TrayStateDecode, NamesTheFirstFault) {
  struct Case {
    const char* name;
    std::string text;
    std::string reason;
  };
  const std::string items = kIdleItems;
  // The arguments are pasted in as raw JSON, so a string brings its own quotes and a case can pass
  // -1, 1e3 or null. tail adds members after items; their position in the text does not matter,
  // because keys are visited in sorted order.
  auto state = [&](const std::string& seq, const std::string& mode, const std::string& status,
                   const std::string& submitting = "false", const std::string& tail = "") {
    return R"({"seq":)" + seq + R"(,"mode":)" + mode + R"(,"status":)" + status +
           R"(,"submitting":)" + submitting + R"(,"items":)" + items + tail + "}";
  };
  // Numbers are judged by the kind the parser gave them. 1.0 and 1e3 are floating point although
  // they are whole, and so is 18446744073709551616, one above the unsigned 64-bit range, hence the
  // quoted 1.8446744073709552e+19. 9223372036854775808 still fits an unsigned integer, so endsAtMs
  // refuses it as an invalid value and not as a wrong type.
  const Case cases[] = {
      {"state null", "null", "invalid type: null, expected struct TrayTomatoState"},
      {"state string", R"("x")", R"(invalid type: string "x", expected struct TrayTomatoState)"},
      {"seq negative", state("-1", R"("work")", R"("idle")"),
       "invalid value: integer `-1`, expected an unsigned 64-bit integer"},
      {"seq with fraction", state("1.0", R"("work")", R"("idle")"),
       "invalid type: floating point `1.0`, expected an unsigned 64-bit integer"},
      {"seq with exponent", state("1e3", R"("work")", R"("idle")"),
       "invalid type: floating point `1000.0`, expected an unsigned 64-bit integer"},
      {"seq above u64", state("18446744073709551616", R"("work")", R"("idle")"),
       "invalid type: floating point `1.8446744073709552e+19`, expected an unsigned 64-bit integer"},
      {"seq string", state(R"("1")", R"("work")", R"("idle")"),
       R"(invalid type: string "1", expected an unsigned 64-bit integer)"},
      {"seq null", state("null", R"("work")", R"("idle")"),
       "invalid type: null, expected an unsigned 64-bit integer"},
      {"endsAtMs above i64", state("1", R"("work")", R"("idle")", "false", R"(,"endsAtMs":9223372036854775808)"),
       "invalid value: integer `9223372036854775808`, expected a signed 64-bit integer"},
      {"startedAtMs fraction", state("1", R"("work")", R"("idle")", "false", R"(,"startedAtMs":5.5)"),
       "invalid type: floating point `5.5`, expected a signed 64-bit integer"},
      {"endsAtMs string", state("1", R"("work")", R"("idle")", "false", R"(,"endsAtMs":"5")"),
       R"(invalid type: string "5", expected a signed 64-bit integer)"},
      {"mode other case", state("1", R"("Work")", R"("idle")"),
       "unknown variant `Work`, expected `work` or `rest`"},
      {"status unknown", state("1", R"("work")", R"("paused")"),
       "unknown variant `paused`, expected one of `idle`, `running`, `completed`"},
      {"mode tagged with value", state("1", R"({"rest":1})", R"("idle")"),
       "invalid type: integer `1`, expected unit value"},
      {"mode tagged twice", state("1", R"({"work":null,"rest":null})", R"("idle")"),
       "invalid value: map, expected map with a single key"},
      {"mode empty map", state("1", "{}", R"("idle")"), "invalid value: map, expected map with a single key"},
      {"mode tagged unknown", state("1", R"({"play":null})", R"("idle")"),
       "unknown variant `play`, expected `work` or `rest`"},
      {"mode number", state("1", "0", R"("idle")"), "invalid type: integer `0`, expected string or map"},
      {"submitting zero", state("1", R"("work")", R"("idle")", "0"), "invalid type: integer `0`, expected a boolean"},
      {"submitting text", state("1", R"("work")", R"("idle")", R"("true")"),
       R"(invalid type: string "true", expected a boolean)"},
      {"seq and items missing", R"({"mode":"work","status":"idle","submitting":false})", "missing field `seq`"},
      {"items missing end",
       R"({"seq":1,"mode":"work","status":"idle","submitting":false,"items":{"start":[true,""],"reset":[true,""],"toggle":[true,""]}})",
       "missing field `end`"},
      {"item without label",
       R"({"seq":1,"mode":"work","status":"idle","submitting":false,"items":{"start":{"enabled":true},"reset":[true,""],"toggle":[true,""],"end":[true,""]}})",
       "missing field `label`"},
      {"item without either",
       R"({"seq":1,"mode":"work","status":"idle","submitting":false,"items":{"start":{},"reset":[true,""],"toggle":[true,""],"end":[true,""]}})",
       "missing field `enabled`"},
      {"label number",
       R"({"seq":1,"mode":"work","status":"idle","submitting":false,"items":{"start":[true,5],"reset":[true,""],"toggle":[true,""],"end":[true,""]}})",
       "invalid type: integer `5`, expected a string"},
      {"items wrong type", R"({"seq":1,"mode":"work","status":"idle","submitting":false,"items":true})",
       "invalid type: boolean `true`, expected struct TrayItems"},
      {"item wrong type",
       R"({"seq":1,"mode":"work","status":"idle","submitting":false,"items":[null,[true,""],[true,""],[true,""]]})",
       "invalid type: null, expected struct TrayMenuItem"},
      {"six elements", R"([1,"work","idle",null,null,false])",
       "invalid length 6, expected struct TrayTomatoState with 7 elements"},
      {"eight elements", R"([1,"work","idle",null,null,false,[[true,""],[true,""],[true,""],[true,""]],0])",
       "invalid length 8, expected fewer elements in array"},
      {"eight elements, second invalid",
       R"([1,"nap","idle",null,null,false,[[true,""],[true,""],[true,""],[true,""]],0])",
       "unknown variant `nap`, expected `work` or `rest`"},
      {"short items array", R"([1,"work","idle",null,null,false,[[true,""]]])",
       "invalid length 1, expected struct TrayItems with 4 elements"},
      {"short item array", R"([1,"work","idle",null,null,false,[[true],[true,""],[true,""],[true,""]]])",
       "invalid length 1, expected struct TrayMenuItem with 2 elements"},
      {"long item array", R"([1,"work","idle",null,null,false,[[true,"",1],[true,""],[true,""],[true,""]]])",
       "invalid length 3, expected fewer elements in array"},
      // Keys are visited in ascending byte order, so `mode` is judged before `seq`.
      {"first fault by key order", state("-1", R"("nap")", R"("idle")"),
       "unknown variant `nap`, expected `work` or `rest`"},
  };
  // A bad value is named when it is met, a missing field only after that, in the order of the
  // struct: without seq and items the reason names seq, though items sorts first. In an array the
  // expected elements are judged before a surplus is reported, so eight elements with a bad mode
  // name the mode and not the length.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = decode_text(c.text);
    EXPECT_FALSE(d.ok());
    // Reasons are compared in full, so a change of wording in the decoder shows up here.
    EXPECT_EQ(d.reason, c.reason);
  }
}


// Whatever length the page sends, the menu shows a readable label and a refusal quotes a readable
// piece of what was sent.
TEST(TrayStateDecode, CutsLongLabelsAndLongQuotesToReadableLengths) {
  // 5000 characters of three bytes each make 15000 bytes, so a limit counted in bytes would give
  // another length than the 31 characters and ellipsis expected below.
  std::string long_label;
  for (int i = 0; i < 5000; ++i) long_label += "重";
  const std::string long_word(100000, 'x');
  const std::string items = R"({"start":[true,")" + long_label + R"("],"reset":[true,"重置"],"toggle":[true,""],"end":[true,""]})";
  const auto decoded = decode_text(R"({"seq":1,"mode":"work","status":"idle","submitting":false,"items":)" + items + "}");
  ASSERT_TRUE(decoded.ok()) << decoded.reason;
  EXPECT_EQ(decoded.value->items.start.label, long_label.substr(0, std::size_t{31} * 3) + "…");  // 31 characters of 3 bytes
  // A label within the limit passes through unchanged.
  EXPECT_EQ(decoded.value->items.reset.label, "重置");

  struct Case {
    const char* name;
    std::string text;
    std::string reason;
  };
  // Quotes have a larger limit than labels: 79 characters and the ellipsis, 80 in all.
  const std::string quoted = std::string(79, 'x') + "…";
  // These texts leave out items, yet the reason names the bad value, because values are judged
  // before the check for missing fields. The same limit applies to a plain variant, to the key of
  // a tagged one and to a string given where a number belongs.
  const Case cases[] = {
      {"unknown mode", R"({"seq":1,"mode":")" + long_word + R"(","status":"idle","submitting":false})",
       "unknown variant `" + quoted + "`, expected `work` or `rest`"},
      {"unknown tagged status", R"({"seq":1,"mode":"work","status":{")" + long_word + R"(":null},"submitting":false})",
       "unknown variant `" + quoted + "`, expected one of `idle`, `running`, `completed`"},
      {"string for a number", R"({"seq":")" + long_word + R"(","mode":"work","status":"idle","submitting":false})",
       "invalid type: string \"" + quoted + "\", expected an unsigned 64-bit integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = decode_text(c.text);
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.reason, c.reason);
  }
}
