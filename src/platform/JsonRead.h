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
//
// BasicJsonReader walks one authored document and words each kind of fault
// the same way in every file: an unreadable file, text that is not JSON, a top
// level that is no object, a missing field, a field of the wrong type and a
// value out of range. It keeps only the first fault, so a file is reported
// with one line and the loader stops there.
#include <cstdint>
#include <cstdio>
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

// A number as an author writes it: 86400, not 86400.000000.
inline std::string JsonNumberText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

template <class Json = nlohmann::json>
class BasicJsonReader {
 public:
  // `prefix` opens every fault line: `Malformed asset "<file>": ` and, for
  // one level of a list, the level's number.
  explicit BasicJsonReader(std::string prefix) : prefix_(std::move(prefix)) {}

  bool Failed() const { return !error_.empty(); }
  // The whole line, prefix included.
  const std::string& Error() const { return error_; }

  bool Fail(const std::string& what) {
    if (error_.empty()) error_ = prefix_ + what;
    return false;
  }
  bool FailField(const std::string& path, const std::string& what) { return Fail("field \"" + path + "\" " + what); }

  std::optional<Json> Parse(std::string_view text, int maxDepth = kJsonMaxDepth) {
    std::string problem;
    auto doc = ParseJson<Json>(text, problem, maxDepth);
    if (!doc) Fail("not JSON: " + problem);
    return doc;
  }
  // A source that found no file gives no text.
  std::optional<Json> Parse(const std::optional<std::string>& text, int maxDepth = kJsonMaxDepth) {
    if (!text) {
      Fail("file not found");
      return std::nullopt;
    }
    return Parse(std::string_view(*text), maxDepth);
  }
  // Parses and asks for an object at the top, the shape of every asset.
  std::optional<Json> ParseObject(std::string_view text, int maxDepth = kJsonMaxDepth) {
    auto doc = Parse(text, maxDepth);
    if (doc && !doc->is_object()) {
      Fail("the top level must be an object");
      return std::nullopt;
    }
    return doc;
  }

  // The value at `key`, or null when it is left out; `path` names it in a fault.
  const Json* Optional(const Json& object, std::string_view key, const std::string& path) {
    if (Failed()) return nullptr;
    if (!object.is_object()) {
      const std::string parent = ParentOf(path);
      if (parent.empty())
        Fail("the top level must be an object");
      else
        FailField(parent, "must be an object");
      return nullptr;
    }
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  const Json* Field(const Json& object, std::string_view key, const std::string& path) {
    const Json* value = Optional(object, key, path);
    if (!value && !Failed()) FailField(path, "is missing");
    return value;
  }

  const Json* Array(const Json& object, std::string_view key, const std::string& path) {
    const Json* value = Field(object, key, path);
    if (value && !value->is_array()) {
      FailField(path, "must be a list");
      return nullptr;
    }
    return value;
  }

  template <class Integer>
  bool IntValue(const Json& value, const std::string& path, Integer& out, std::int64_t min, std::int64_t max) {
    if (!value.is_number_integer()) return FailField(path, "must be a whole number");
    const auto v = JsonInteger<std::int64_t>(value);
    if (!v || *v < min || *v > max) return OutOfRange(path, std::to_string(min), std::to_string(max));
    out = static_cast<Integer>(*v);
    return true;
  }
  template <class Integer>
  bool Int(const Json& object, std::string_view key, const std::string& path, Integer& out,
           std::int64_t min = std::numeric_limits<Integer>::min(),
           std::int64_t max = std::numeric_limits<Integer>::max()) {
    const Json* value = Field(object, key, path);
    return value && IntValue(*value, path, out, min, max);
  }

  bool FloatValue(const Json& value, const std::string& path, float& out, double min, double max) {
    if (!value.is_number()) return FailField(path, "must be a number");
    const double v = value.template get<double>();
    if (!(v >= min && v <= max)) return OutOfRange(path, JsonNumberText(min), JsonNumberText(max));
    out = static_cast<float>(v);
    return true;
  }
  bool Float(const Json& object, std::string_view key, const std::string& path, float& out, double min, double max) {
    const Json* value = Field(object, key, path);
    return value && FloatValue(*value, path, out, min, max);
  }

  bool String(const Json& object, std::string_view key, const std::string& path, std::string& out) {
    const Json* value = Field(object, key, path);
    if (!value) return false;
    if (!value->is_string()) return FailField(path, "must be a text");
    out = value->template get<std::string>();
    return true;
  }

  bool Bool(const Json& object, std::string_view key, const std::string& path, bool& out) {
    const Json* value = Field(object, key, path);
    if (!value) return false;
    if (!value->is_boolean()) return FailField(path, "must be true or false");
    out = value->template get<bool>();
    return true;
  }

  bool OutOfRange(const std::string& path, const std::string& min, const std::string& max) {
    return FailField(path, "must be from " + min + " to " + max);
  }

  static std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

 private:
  static std::string ParentOf(const std::string& path) {
    const auto dot = path.find_last_of('.');
    return dot == std::string::npos ? std::string() : path.substr(0, dot);
  }

  std::string prefix_;
  std::string error_;
};

using JsonReader = BasicJsonReader<nlohmann::json>;

}  // namespace engine
