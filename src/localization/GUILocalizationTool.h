#pragma once
// Localises a screen's list of labels when it starts, for screens that keep
// their keys in one place rather than on each label.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace kelvano {

class Localized {
 public:
  virtual ~Localized() = default;
  std::string key;
  // The label's text := the application's text of `key`.
  virtual void Localize() = 0;
};

class LocalizedText : public Localized {
 public:
  engine::Ref<engine::Text> text;
  void Localize() override;
};

class LocalizedTextMP : public Localized {
 public:
  engine::Ref<engine::RichText> text;
  void Localize() override;
};

class GUILocalizationTool : public engine::Component {
 public:
  // Scene data.
  std::vector<LocalizedText> localizedTexts;
  std::vector<LocalizedTextMP> localizedTextMPs;

  void Start() override;
};

}  // namespace kelvano
