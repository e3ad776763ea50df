/*
 * Fills a screen's listed labels with texts from the application's source, once, when the
 * component starts.
 */
#include "localization/GUILocalizationTool.h"

#include "localization/DLocalizationManager.h"

namespace kelvano {

void LocalizedText::Localize() {
  // Looked up before the label is tested, so a missing key is logged even without a label.
  const std::string value = DLocalizationManager::Instance().GetLocalText(key);
  if (auto* label = text.get()) label->SetText(value);
}

void LocalizedTextMP::Localize() {
  const std::string value = DLocalizationManager::Instance().GetLocalText(key);
  if (auto* label = text.get()) label->SetText(value);
}

void GUILocalizationTool::Start() {
  for (LocalizedText& entry : localizedTexts) entry.Localize();
  for (LocalizedTextMP& entry : localizedTextMPs) entry.Localize();
}

}  // namespace kelvano
