#pragma once
// The text table behind DTextSource: an XML document with one element per text
// and one attribute per language, kept as a hash map from key to text.
//
//   <texts>
//     <level_label EN="Level {0}" RU="Уровень {0}"/>
//     ...
//   </texts>
//
// Which attributes are languages and which are further parts of the key is
// decided once, from the first entry.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvano {

class LocalizationTable {
 public:
  static constexpr char DEFAULT_LANGUAGE_CODE[] = "EN";

  // An entry's key: the element name, then the values of the extra-key columns.
  class Key {
   public:
    Key() = default;
    // The conversions through which keys are made.
    Key(std::string part) { _allKeys.push_back(std::move(part)); }
    Key(const char* part) : Key(std::string(part)) {}
    Key(const std::vector<std::string>& parts) : _allKeys(parts) {}
    Key(std::vector<std::string>&& parts) : _allKeys(std::move(parts)) {}
    // The key's own part list, not a copy.
    operator const std::vector<std::string>&() const { return _allKeys; }
    operator std::vector<std::string>&() { return _allKeys; }

    // "[a], b, c" for the parts a, b, c; "" for a key without parts.
    std::string ToString() const;

    // Ordinal (case-sensitive) part-by-part equality; usable as both the hasher
    // and the equality of an unordered_map.
    struct EqualityComparer {
      bool Equals(const Key& x, const Key& y) const;
      // 19, then hash * 31 + part hash for each part, wrapping in 32 bits.
      std::int32_t GetHashCode(const Key& key) const;
      // 32-bit FNV-1a over the part's bytes: the same on every run and device.
      static std::int32_t StringHash(std::string_view part);

      bool operator()(const Key& x, const Key& y) const { return Equals(x, y); }
      std::size_t operator()(const Key& key) const { return static_cast<std::uint32_t>(GetHashCode(key)); }
    };

   private:
    std::vector<std::string> _allKeys;
  };

  LocalizationTable() = default;
  // The entry order points into the map's nodes, which a copy would not share.
  LocalizationTable(const LocalizationTable&) = delete;
  LocalizationTable& operator=(const LocalizationTable&) = delete;
  LocalizationTable(LocalizationTable&&) = default;
  LocalizationTable& operator=(LocalizationTable&&) = default;

  // Replaces the table with the one in `xmlText`. `knownCodes` are the
  // attribute names that count as languages. `language` is settled on the way:
  // a code the table does not carry becomes "EN". `assetName` names the table
  // in error lines. A text that is not usable as a table logs one error line
  // and leaves the table empty.
  void Build(std::string_view xmlText, const std::vector<std::string>& knownCodes, std::string& language,
             std::string_view assetName);
  // The same from the asset `resource` + ".xml".
  void BuildFromAsset(const std::string& resource, const std::vector<std::string>& knownCodes,
                      std::string& language);
  void Clear();

  int KeysTotal() const { return static_cast<int>(order_.size()); }
  // Null when absent; no log line.
  const std::string* Find(const Key& key) const;
  // Logs the missing-key error and gives "" when absent.
  std::string GetLocalText(const Key& key) const;
  // The text of the entry at `index` in document order; "" when out of range.
  std::string GetLocalText(int index) const;

  const std::vector<std::string>& extraKeys() const { return extraKeys_; }
  const std::vector<std::string>& languageCodes() const { return languageCodes_; }

 private:
  using Dictionary = std::unordered_map<Key, std::string, Key::EqualityComparer, Key::EqualityComparer>;

  Dictionary dictionary_;
  std::vector<const Dictionary::value_type*> order_;
  std::vector<std::string> extraKeys_;
  std::vector<std::string> languageCodes_;
};

}  // namespace kelvano
