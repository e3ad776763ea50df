// The one reader every asset loader walks its file with: each kind of fault
// has one wording, the line starts with the loader's prefix, and only the
// first fault is kept.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/JsonRead.h"

namespace {

using engine::JsonReader;
using nlohmann::json;

// One row of the table that drives the fault test: the text is parsed, read runs on the result if
// there is one, and the reader's error is then compared with line in full, prefix included. In
// rows whose text is refused while parsing, read is set but never reached.
struct ReaderCase {
  const char* kind;
  std::optional<std::string> text;  // no text: the source found no file
  // Reads the fields of a document that parsed as an object.
  std::function<bool(JsonReader&, const json&)> read;
  // Also decides what Failed() must return, so a row can't expect a fault without giving its whole
  // wording.
  const char* line;  // "" when the document is taken
};

// The value read is dropped; callers look at the result and at the reader's error. The bounds 0
// and 99 are repeated in the expected lines of the table, so change both together.
bool ReadCount(JsonReader& r, const json& doc) {
  int count = 0;
  return r.Int(doc, "count", "count", count, 0, 99);
}

bool ReadSpeed(JsonReader& r, const json& doc) {
  float speed = 0;
  // The upper bound 4.0 shows up in the expected line as "4", without a trailing zero.
  return r.Float(doc, "speed", "speed", speed, 0.5, 4.0);
}

bool ReadName(JsonReader& r, const json& doc) {
  std::string name;
  return r.String(doc, "name", "name", name);
}

bool ReadOn(JsonReader& r, const json& doc) {
  bool on = false;
  return r.Bool(doc, "on", "on", on);
}

bool ReadNested(JsonReader& r, const json& doc) {
  const json* camera = r.Field(doc, "camera", "camera");
  float size = 0;
  // The null check must come first, as Field's result is dereferenced here. "size" is the key
  // looked up inside camera, while "camera.size" is the name the fault shows: {"camera": {}} gives
  // field "camera.size" is missing.
  return camera && r.Float(*camera, "size", "camera.size", size, 0.0, 10.0);
}

bool ReadList(JsonReader& r, const json& doc) { return r.Array(doc, "items", "items") != nullptr; }

const ReaderCase kReaderCases[] = {
    {"taken", R"({"count": 3, "speed": 1.5})",
     [](JsonReader& r, const json& d) { return ReadCount(r, d) && ReadSpeed(r, d); }, ""},
    {"unreadable file", std::nullopt, ReadCount, "Bad \"a.json\": file not found"},
    {"not JSON", R"({"count": 3,)", ReadCount,
     "Bad \"a.json\": not JSON: parse error at line 1, column 13: syntax error while parsing object key - unexpected "
     "end of input; expected string literal"},
    {"number too large for a double", R"({"count": 1e400})", ReadCount,
     "Bad \"a.json\": not JSON: number overflow parsing '1e400'"},
    {"top level no object", "[1, 2]", ReadCount, "Bad \"a.json\": the top level must be an object"},
    {"missing field", "{}", ReadCount, "Bad \"a.json\": field \"count\" is missing"},
    {"missing nested field", R"({"camera": {}})", ReadNested, "Bad \"a.json\": field \"camera.size\" is missing"},
    {"parent no object", R"({"camera": 5})", ReadNested, "Bad \"a.json\": field \"camera\" must be an object"},
    {"whole number as text", R"({"count": "3"})", ReadCount, "Bad \"a.json\": field \"count\" must be a whole number"},
    {"whole number with a fraction", R"({"count": 2.5})", ReadCount,
     "Bad \"a.json\": field \"count\" must be a whole number"},
    {"number as text", R"({"speed": "fast"})", ReadSpeed, "Bad \"a.json\": field \"speed\" must be a number"},
    {"text as number", R"({"name": 5})", ReadName, "Bad \"a.json\": field \"name\" must be a text"},
    {"switch as number", R"({"on": 1})", ReadOn, "Bad \"a.json\": field \"on\" must be true or false"},
    {"list as object", R"({"items": {}})", ReadList, "Bad \"a.json\": field \"items\" must be a list"},
    {"whole number out of range", R"({"count": 100})", ReadCount,
     "Bad \"a.json\": field \"count\" must be from 0 to 99"},
    // Beyond the signed 64-bit range: refused, never wrapped into a small number.
    {"whole number beyond 64 bits", R"({"count": 18446744073709551615})", ReadCount,
     "Bad \"a.json\": field \"count\" must be from 0 to 99"},
    {"number out of range", R"({"speed": 0.25})", ReadSpeed, "Bad \"a.json\": field \"speed\" must be from 0.5 to 4"},
    {"first fault kept", R"({"count": -1, "speed": "fast"})",
     [](JsonReader& r, const json& d) {
       // The result is ignored on purpose: joined with &&, the bad count of -1 would end the read,
       // and the bad speed would never get its chance to replace the first fault.
       ReadCount(r, d);
       return ReadSpeed(r, d);
     },
     "Bad \"a.json\": field \"count\" must be from 0 to 99"},
};

TEST(JsonReader, EachKindOfFaultHasOneWording) {
  for (const ReaderCase& c : kReaderCases) {
    SCOPED_TRACE(c.kind);
    // A new reader for each row, since a reader keeps its first fault and would carry it into the
    // rows after.
    JsonReader r("Bad \"a.json\": ");
    // A row without text hands the empty optional to Parse, which is how a file that was not found
    // reaches the reader.
    const std::optional<json> doc = c.text ? r.ParseObject(*c.text) : r.Parse(c.text);
    if (doc) c.read(r, *doc);
    EXPECT_EQ(r.Failed(), *c.line != '\0');
    EXPECT_EQ(r.Error(), c.line);
  }
}

TEST(JsonReader, OptionalFieldLeftOutIsNoFault) {
  JsonReader r("");
  const json doc = json::parse(R"({"a": 1})");
  EXPECT_EQ(r.Optional(doc, "b", "b"), nullptr);
  // Shows that the null above comes from the absent key and not from a lookup that finds nothing
  // at all.
  ASSERT_NE(r.Optional(doc, "a", "a"), nullptr);
  EXPECT_FALSE(r.Failed());
}

TEST(JsonReader, ParseObjectRefusesATopLevelThatIsNoObject) {
  // All four are valid JSON, so the refusal has to come from the check of the top level and not
  // from a syntax error.
  for (const char* text : {"[]", "3", "\"text\"", "null"}) {
    JsonReader r("x: ");
    EXPECT_FALSE(r.ParseObject(text).has_value()) << text;
    EXPECT_EQ(r.Error(), "x: the top level must be an object") << text;
  }
}

}  // namespace
