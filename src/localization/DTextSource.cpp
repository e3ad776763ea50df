/*
 * Picks a language code from the device or the caller, has the table built for it and passes
 * lookups on. Each text lookup goes through Init(false) first, so the first one builds the table
 * if nothing has done so yet. The build takes `language` by reference and may hand it back changed
 * to the default code.
 */
#include "localization/DTextSource.h"

#include <algorithm>

#include "platform/Log.h"

namespace kelvano {

namespace {
constexpr char kUnknownLanguage[] = "Язык сменён на неизвестый, будет использован язык по умолчанию.";
}

DTextSource::DTextSource()
    : _SystemLanguagesToCodes{
          {engine::SystemLanguage::English, "EN"},
          {engine::SystemLanguage::Russian, "RU"},
          {engine::SystemLanguage::ChineseSimplified, "CN"},
          {engine::SystemLanguage::Japanese, "JP"},
          {engine::SystemLanguage::German, "DE"},
          {engine::SystemLanguage::Portuguese, "PT"},
      } {
  for (const auto& entry : _SystemLanguagesToCodes) knownCodes_.push_back(entry.second);
}

void DTextSource::Init(bool forced) {
  if (inited && !forced) return;
  Build(runtimeLanguageDefinition);
}

void DTextSource::Build(bool takeSystemLanguage) {
  if (takeSystemLanguage) {
    const engine::SystemLanguage system = engine::Application::GetSystemLanguage();
    const auto it = std::find_if(_SystemLanguagesToCodes.begin(), _SystemLanguagesToCodes.end(),
                                 [&](const auto& entry) { return entry.first == system; });
    // A device set to German gives "DE"; a system language outside the list gives
    // DEFAULT_LANGUAGE_CODE.
    language = it != _SystemLanguagesToCodes.end() ? it->second : DEFAULT_LANGUAGE_CODE;
  }
  dictionary.BuildFromAsset(resource, knownCodes_, language);
  // Set even when the asset could not be read, so later lookups search an empty table instead of
  // trying the file again each time.
  inited = true;
}

void DTextSource::ChangeLanguage(const std::string& other) {
  const auto& codes = languageCodes();
  if (std::find(codes.begin(), codes.end(), other) == codes.end()) engine::Log::Info(kUnknownLanguage);
  // Copied before Build() clears the table's code list, so `other` may itself be an element of
  // languageCodes().
  language = other;
  inited = false;
  Build(false);
}

std::string DTextSource::GetLocalText(const std::string& key, const std::vector<std::string>& moreKeys) {
  Init(false);
  if (moreKeys.empty()) return dictionary.GetLocalText(Key(key));
  std::vector<std::string> parts;
  parts.reserve(1 + moreKeys.size());
  parts.push_back(key);
  parts.insert(parts.end(), moreKeys.begin(), moreKeys.end());
  return dictionary.GetLocalText(Key(std::move(parts)));
}

std::optional<std::string> DTextSource::FindLocalText(const std::string& key) {
  Init(false);
  // The pointer leads into the table, which a rebuild clears, so the caller gets a copy.
  if (const std::string* text = dictionary.Find(Key(key))) return *text;
  return std::nullopt;
}

std::string DTextSource::GetLocalText(int index) {
  Init(false);
  return dictionary.GetLocalText(index);
}

}  // namespace kelvano
