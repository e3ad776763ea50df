#pragma once
// Builds the policy window's texts for the device's language and fades the
// window in. Only the word order follows the device's language: the words come
// from the text source in its own language.
#include <functional>
#include <map>
#include <string>

#include "localization/DTextSource.h"
#include "platform/Application.h"
#include "platform/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "policy/PolicyViewStyle.h"
#include "policy/PolicyWindow.h"

namespace kelvano {

class PolicyView : public engine::Component {
 public:
  static constexpr char DEFAULT_LANGUAGE_CODE[] = "EN";
  // The link's visible words are always shown in this colour.
  static constexpr char kLinkColor[] = "#0099ff";

  PolicyView();

  // Scene data.
  engine::Ref<PolicyWindow> windowLandscape;
  engine::Ref<PolicyWindow> windowPortrait;
  std::function<void()> OnUserAcceptsPolicy;
  engine::Ref<engine::CanvasGroup> transitionCanvas;
  float transitionsDuration = 0.3f;

  const std::map<engine::SystemLanguage, std::string>& SystemLanguagesToCodes() const {
    return _SystemLanguagesToCodes;
  }
  const std::string& Language() const { return language; }
  PolicyWindow* Window() const { return window.get(); }

  void Init(PolicyViewOrientation orientation, const PolicyViewStyle& viewStyle, const std::string& urlLink,
            DTextSource* textSource);

  // The main label's text: the policy sentence and the link in the order of
  // the language `code`.
  static std::string ComposeMainText(const std::string& code, const std::string& mainText,
                                     const std::string& linkWords, const std::string& urlLink);

  void Update() override;

 private:
  const std::map<engine::SystemLanguage, std::string> _SystemLanguagesToCodes;
  std::string language;
  engine::Ref<PolicyWindow> window;
};

}  // namespace kelvano
