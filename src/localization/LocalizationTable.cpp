/*
 * Parses an XML table into a map from composite keys to the texts of one language, plus a list in
 * document order for lookup by index. The attributes of the first entry decide which columns are
 * languages and which are extra key parts; the language is settled against them, and only then are
 * entries selected and read. A table that cannot be loaded ends up empty, with the language set to
 * the default.
 */
#include "localization/LocalizationTable.h"

#include <algorithm>
#include <optional>

#include <pugixml.hpp>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace kelvano {

namespace {

constexpr std::string_view kMissingKey = "Не найден ключ локализации: ";
constexpr std::string_view kDuplicate = "В словаре локализации есть дубликаты! Они будут пропущены.";

// Texts keep the markup of the asset for the three characters that rich-text
// labels treat specially, so "&amp;" in the table reaches the label as "&amp;".
// Everything else, character references included, arrives decoded.
std::string AsMarkup(const char* value) {
  // The parser has already turned "A &amp; B" into "A & B"; this pass writes the entity back.
  std::string out;
  for (const char* p = value; *p; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += *p; break;
    }
  }
  return out;
}

bool Contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

int LineOf(std::string_view text, std::ptrdiff_t offset) {
  const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
  return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace

std::string LocalizationTable::Key::ToString() const {
  if (_allKeys.empty()) return {};
  // Parts "A", "B", "C" give "[A], B, C".
  std::string text = "[" + _allKeys.front() + "]";
  for (std::size_t i = 1; i < _allKeys.size(); ++i) text += ", " + _allKeys[i];
  return text;
}

bool LocalizationTable::Key::EqualityComparer::Equals(const Key& x, const Key& y) const {
  return x._allKeys == y._allKeys;
}

std::int32_t LocalizationTable::Key::EqualityComparer::StringHash(std::string_view part) {
  std::uint32_t hash = 2166136261u;
  // Taken as unsigned char so that bytes above 127, as in UTF-8 Cyrillic, are not sign-extended
  // into the upper bits of the hash.
  for (unsigned char c : part) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash);
}

std::int32_t LocalizationTable::Key::EqualityComparer::GetHashCode(const Key& key) const {
  // Unsigned arithmetic wraps like the signed 32-bit original without being
  // undefined on overflow.
  std::uint32_t hash = 19;
  // Multiplying before each addition makes the order of the parts count, in line with Equals(),
  // which compares them in order.
  for (const std::string& part : key._allKeys) hash = hash * 31u + static_cast<std::uint32_t>(StringHash(part));
  return static_cast<std::int32_t>(hash);
}

void LocalizationTable::Clear() {
  // order_ points at entries of dictionary_, so the two have to be emptied together.
  order_.clear();
  dictionary_.clear();
  extraKeys_.clear();
  languageCodes_.clear();
}

void LocalizationTable::BuildFromAsset(const std::string& resource, const std::vector<std::string>& knownCodes,
                                       std::string& language) {
  const std::string assetName = resource + ".xml";
  const std::optional<std::string> text = engine::Assets::ReadText(assetName);
  if (!text) {
    // The asset layer has already named the missing file.
    Clear();
    language = DEFAULT_LANGUAGE_CODE;
    return;
  }
  Build(*text, knownCodes, language, assetName);
}

void LocalizationTable::Build(std::string_view xmlText, const std::vector<std::string>& knownCodes,
                              std::string& language, std::string_view assetName) {
  Clear();
  auto settleLanguage = [&] {
    // After a failed parse languageCodes_ is still empty, so any language falls back to the
    // default here.
    if (language.empty() || !Contains(languageCodes_, language)) language = DEFAULT_LANGUAGE_CODE;
  };

  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    engine::Assets::ReportMalformed(assetName, std::string("not well-formed XML: ") + parsed.description() + " (line " +
                                                   std::to_string(LineOf(xmlText, parsed.offset)) + ")");
    settleLanguage();
    return;
  }
  const pugi::xml_node root = doc.document_element();
  const pugi::xml_node first = root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
  if (!first) {
    engine::Assets::ReportMalformed(assetName, "no entries under its root element");
    settleLanguage();
    return;
  }

  // A first entry with the attributes EN, RU and ctx gives the languages EN and RU and the extra
  // key ctx. A language that only later entries carry is not listed, and a code missing from
  // knownCodes becomes a key part that each entry must then have.
  for (const pugi::xml_attribute attribute : first.attributes()) {
    std::string name = attribute.name();
    (Contains(knownCodes, name) ? languageCodes_ : extraKeys_).push_back(std::move(name));
  }
  settleLanguage();

  // The entries that carry the chosen language, in the file's order. A walk
  // of the children, not an XPath query: the browser build leaves XPath out.
  std::vector<pugi::xml_node> selected;
  // An entry without the language's attribute is left out even if it has an EN text; one whose
  // attribute is present but empty stays and gets the fallback below.
  for (const pugi::xml_node node : root.children())
    if (node.type() == pugi::node_element && node.attribute(language.c_str())) selected.push_back(node);
  dictionary_.reserve(selected.size());
  order_.reserve(selected.size());

  for (const pugi::xml_node element : selected) {
    std::vector<std::string> parts;
    parts.reserve(1 + extraKeys_.size());
    parts.emplace_back(element.name());
    bool complete = true;
    // Key parts follow the attribute order of the first entry, not of this element, so lookups
    // must pass their further keys in that order.
    for (const std::string& extra : extraKeys_) {
      const pugi::xml_attribute value = element.attribute(extra.c_str());
      if (!value) {
        engine::Assets::ReportMalformed(
            assetName, "entry " + Quoted(element.name()) + " has no attribute " + Quoted(extra) + " and is skipped");
        complete = false;
        break;
      }
      // Key parts are escaped like texts: a value read as "A&B" is found only under "A&amp;B".
      parts.push_back(AsMarkup(value.value()));
    }
    if (!complete) continue;

    std::string text = AsMarkup(element.attribute(language.c_str()).value());
    // When EN itself is the chosen language, the fallback reads the same empty attribute, and the
    // entry is stored with an empty text and no report.
    if (text.empty()) {
      const pugi::xml_attribute fallback = element.attribute(DEFAULT_LANGUAGE_CODE);
      if (fallback)
        text = AsMarkup(fallback.value());
      else
        engine::Assets::ReportMalformed(
            assetName, "entry " + Quoted(element.name()) + " has an empty " + language + " text and no EN text");
    }

    // try_emplace leaves an existing entry as it is, so the first of several equal keys wins.
    auto [it, added] = dictionary_.try_emplace(Key(std::move(parts)), std::move(text));
    if (!added) {
      engine::Log::Warning(kDuplicate);
      continue;
    }
    // Keeps the address of the map's own entry, so dictionary_ must be a container whose entries
    // stay in place as it grows. Skipped entries leave no gap in the indices.
    order_.push_back(&*it);
  }
}

// The result is valid until the next Build() or Clear().
const std::string* LocalizationTable::Find(const Key& key) const {
  const auto it = dictionary_.find(key);
  return it == dictionary_.end() ? nullptr : &it->second;
}

std::string LocalizationTable::GetLocalText(const Key& key) const {
  // An entry stored with an empty text also returns "", but without the error line that a missing
  // key logs.
  if (const std::string* text = Find(key)) return *text;
  engine::Log::Error(std::string(kMissingKey) + key.ToString());
  return {};
}

std::string LocalizationTable::GetLocalText(int index) const {
  if (index < 0 || index >= KeysTotal()) return {};
  return order_[index]->second;
}

}  // namespace kelvano
