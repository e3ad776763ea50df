/*
 * Writes a localized text into the label on the same object. Init gets the text, either by looking
 * `code` up as a key or by passing it through the substitutes, and hands it to SetLocalizedText,
 * which searches for the label once and remembers it. Registered functions are shared by the run's
 * labels and win over a table key of the same name.
 */
#include "localization/DLocalizeMe.h"

#include <algorithm>
#include <cctype>

#include "localization/DLocalizationManager.h"
#include "platform/RunContext.h"

namespace kelvano {
namespace {

DTextSource& SourceOr(DTextSource* source) { return source ? *source : DLocalizationManager::Instance(); }

bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Steps past the inserted text, so a replacement containing `from` is not replaced again: "a"
    // to "aa" turns "aba" into "aabaa" and ends.
    at += to.size();
  }
  return text;
}

}  // namespace

std::map<std::string, DLocalizeMe::Substitute::Special>& DLocalizeMe::Substitute::Registry() {
  // The run's: a replacement registered by one run's objects is not called by the next.
  struct Specials {
    std::map<std::string, Special> byMatch;
  };
  return engine::RunContext::Current().Keep<Specials>().byMatch;
}

void DLocalizeMe::Substitute::RegisterSpecial(const std::string& match, Special funcReplace) {
  auto& registry = Registry();
  auto it = registry.find(match);
  if (it == registry.end()) {
    if (funcReplace) registry.emplace(match, std::move(funcReplace));
  } else if (funcReplace) {
    it->second = std::move(funcReplace);
  } else {
    registry.erase(it);
  }
}

std::string DLocalizeMe::Substitute::Apply(DTextSource* source, const std::string& input) const {
  // ReplaceAll needs a non-empty search string, since an empty one matches at every position.
  if (IsBlank(code)) return input;
  std::string piece;
  auto& registry = Registry();
  if (auto it = registry.find(result); it != registry.end()) {
    // Copied: the function may register or remove entries itself.
    Special special = it->second;
    piece = special();
  } else {
    piece = SourceOr(source).GetLocalText(result);
  }
  return ReplaceAll(input, code, piece);
}

void DLocalizeMe::Start() { Init(); }

void DLocalizeMe::Init() {
  std::string text;
  if (!substitutes.empty()) {
    text = code;
    // Each substitute works on the output of the one before, so list order matters: an earlier
    // piece may bring in the `code` of a later one.
    for (const Substitute& s : substitutes) text = s.Apply(textSource.get(), text);
  } else {
    text = SourceOr(textSource.get()).GetLocalText(code);
  }
  SetLocalizedText(text);
}

void DLocalizeMe::SetLocalizedText(const std::string& text) {
  if (!testedForTextComponent) {
    // Set even when no label is found, so a label added afterwards is not picked up.
    testedForTextComponent = true;
    for (engine::Text* label : gameObject().GetComponents<engine::Text>()) {
      if (auto* rich = dynamic_cast<engine::RichText*>(label)) {
        // The first label of each kind is kept, and a rich one wins over a plain one.
        if (!localizedTextPro) localizedTextPro = rich;
      } else if (!localizedText) {
        localizedText = label;
      }
    }
    isTextPro = static_cast<bool>(localizedTextPro);
    hasTextComponent = isTextPro || static_cast<bool>(localizedText);
  }
  if (!hasTextComponent) return;
  if (isTextPro) {
    if (auto* rich = localizedTextPro.get()) rich->SetText(text);
  } else if (auto* plain = localizedText.get()) {
    plain->SetText(text);
  }
}

}  // namespace kelvano
