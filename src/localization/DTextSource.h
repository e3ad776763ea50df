#pragma once
// A localisation table as a scene component: loads the XML text asset
// `resource` for one language and answers lookups by key. The game's screens
// go through DLocalizationManager::Instance(); a scene may also hold a
// DTextSource of its own with a separate table (the policy gate does).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "localization/LocalizationTable.h"
#include "platform/Application.h"
#include "platform/Object.h"

namespace kelvano {

class DTextSource : public engine::Component {
 public:
  using Key = LocalizationTable::Key;
  static constexpr char DEFAULT_LANGUAGE_CODE[] = "EN";

  DTextSource();

  // Scene data.
  std::string resource;                   // asset name without ".xml"
  std::string language;                   // current language code
  bool runtimeLanguageDefinition = true;  // every build takes the system language

  int KeysTotal() const { return dictionary.KeysTotal(); }
  const std::vector<std::string>& extraKeys() const { return dictionary.extraKeys(); }
  const std::vector<std::string>& languageCodes() const { return dictionary.languageCodes(); }
  const std::vector<std::pair<engine::SystemLanguage, std::string>>& SystemLanguagesToCodes() const {
    return _SystemLanguagesToCodes;
  }

  // Builds the table; does nothing when it is built already and not `forced`.
  void Init(bool forced);
  // Switches to `other` and rebuilds. The given code holds for this rebuild
  // even while runtimeLanguageDefinition is set: a caller that names a
  // language means it. A code the table lacks still settles to "EN".
  void ChangeLanguage(const std::string& other);

  // The text of the key made of `key` followed by `moreKeys`; builds first if
  // needed. A key not in the table logs an error and gives "".
  std::string GetLocalText(const std::string& key, const std::vector<std::string>& moreKeys = {});
  // The text of the entry at `index` in document order; "" when out of range.
  std::string GetLocalText(int index);
  // The text of `key`, or nothing without a log line: for keys that may be
  // absent by design, such as the name of a level added without one.
  std::optional<std::string> FindLocalText(const std::string& key);

 private:
  void Build(bool takeSystemLanguage);

  const std::vector<std::pair<engine::SystemLanguage, std::string>> _SystemLanguagesToCodes;
  std::vector<std::string> knownCodes_;  // the codes above, for the table's column split
  LocalizationTable dictionary;
  bool inited = false;
};

}  // namespace kelvano
