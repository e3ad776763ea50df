#pragma once
// Reading JSON that comes from outside the program: the profile, the stored
// preferences, the notification records and every authored asset.
//
// ParseJson turns every way a text can fail into one short reason: bad syntax,
// a number too large for a double ("1e400"), and nesting deeper than a data
// file of this game ever has. The depth is checked while parsing, so what
// later walks or prints the tree (a copy, a dump for an error line) recurses
// only that deep.
//
// JsonInteger reads an integer only when it fits the target type, so a value
// above the signed 64-bit range cannot wrap to a negative number.
//
// JsonFloat reads a number only when it lies in a range given by the caller
// (by default the float's), so no conversion overflows.
//
// JsonPreview shows a value in an error line without printing all of it.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Our deepest file (a level: list, figure, bubbles, colour) is 5 levels deep.
inline constexpr int kJsonMaxDepth = 64;

namespace json_read_detail {
struct TooDeep : std::runtime_error {
  TooDeep() : std::runtime_error("nested more than " + std::to_string(kJsonMaxDepth) + " levels deep") {}
};

// nlohmann's texts start with their exception id ("[json.exception.parse_error.101] "),
// which tells a reader nothing; a number token may be megabytes long.
inline std::string Reason(const char* what) {
  std::string text = what;
  if (text.starts_with("[json.exception.")) {
    if (auto cut = text.find("] "); cut != std::string::npos) text.erase(0, cut + 2);
  }
  constexpr std::size_t kMax = 160;
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}
}  // namespace json_read_detail

template <class Json = nlohmann::json>
std::optional<Json> ParseJson(std::string_view text, std::string& error, int maxDepth = kJsonMaxDepth) {
  // The depth the parser reports is that of the container being opened (0 for the top level).
  typename Json::parser_callback_t limit = [maxDepth](int depth, typename Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= maxDepth)
      throw json_read_detail::TooDeep();
    return true;
  };
  try {
    return Json::parse(text, limit);
  } catch (const typename Json::exception& e) {
    error = json_read_detail::Reason(e.what());
  } catch (const json_read_detail::TooDeep& e) {
    error = e.what();
  }
  return std::nullopt;
}

template <class Int, class Json>
std::optional<Int> JsonInteger(const Json& v) {
  using Limits = std::numeric_limits<Int>;
  if (v.is_number_unsigned()) {
    const auto u = v.template get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(Limits::max())) return static_cast<Int>(u);
  } else if (v.is_number_integer()) {
    const auto i = v.template get<std::int64_t>();
    if (i >= static_cast<std::int64_t>(Limits::min()) &&
        (Limits::is_signed ? i <= static_cast<std::int64_t>(Limits::max()) : i >= 0))
      return static_cast<Int>(i);
  }
  return std::nullopt;
}

// A JSON number as a float when it is finite and within [min, max].
template <class Json>
std::optional<float> JsonFloat(const Json& v, float min = std::numeric_limits<float>::lowest(),
                               float max = std::numeric_limits<float>::max()) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.template get<double>();
  if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max))) return std::nullopt;
  return static_cast<float>(d);
}

template <class Json>
std::string JsonPreview(const Json& v, std::size_t maxChars = 40) {
  if (v.is_object()) return "an object";
  if (v.is_array()) return "a list";
  std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > maxChars) text = text.substr(0, maxChars) + "...";
  return text;
}

}  // namespace engine
