/*
 * Fills the consent window for one orientation, shows it, and fades it in through the canvas
 * group's alpha, frame by frame. The OK button's listener looks up OnUserAcceptsPolicy when
 * tapped, so the owner may set it after Init.
 */
#include "policy/PolicyView.h"

#include <algorithm>

#include "platform/Time.h"

namespace kelvano {

PolicyView::PolicyView()
    : _SystemLanguagesToCodes{{engine::SystemLanguage::English, "EN"},  {engine::SystemLanguage::Russian, "RU"},
                              {engine::SystemLanguage::Japanese, "JP"}, {engine::SystemLanguage::German, "DE"},
                              {engine::SystemLanguage::Portuguese, "PT"}, {engine::SystemLanguage::Korean, "KO"}} {}

std::string PolicyView::ComposeMainText(const std::string& code, const std::string& mainText,
                                        const std::string& linkWords, const std::string& urlLink) {
  const std::string link =
      "<link=" + urlLink + "><" + std::string(kLinkColor) + ">" + linkWords + "</color></link>";
  // The link leads in Korean and Japanese and follows the sentence otherwise; Japanese gets no
  // space between the two.
  if (code == "KO") return link + " " + mainText;
  if (code == "JP") return link + mainText;
  return mainText + " " + link;
}

void PolicyView::Init(PolicyViewOrientation orientation, const PolicyViewStyle& viewStyle, const std::string& urlLink,
                      DTextSource* textSource) {
  if (orientation == PolicyViewOrientation::Landscape) window = windowLandscape;
  else if (orientation == PolicyViewOrientation::Portrait) window = windowPortrait;
  PolicyWindow* w = window.get();
  if (w) w->Style(viewStyle);

  auto found = _SystemLanguagesToCodes.find(engine::Application::GetSystemLanguage());
  // A system language outside the map gets the default code. Here the code only decides the order
  // of sentence and link; the words come from textSource.
  language = found != _SystemLanguagesToCodes.end() && !found->second.empty() ? found->second
                                                                                : DEFAULT_LANGUAGE_CODE;

  auto text = [textSource](const char* key) { return textSource ? textSource->GetLocalText(key) : std::string(); };
  if (!w) return;
  if (auto* header = w->headerText.get()) header->SetText(text("header_text"));
  if (auto* main = w->mainText.get())
    main->SetText(ComposeMainText(language, text("main_text"), text("main_text_policy"), urlLink));
  if (auto* ok = w->okText.get()) ok->SetText(text("button_ok"));
  if (auto* button = w->okButton.get()) {
    // Clearing first keeps a repeated Init from reporting one tap twice.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] {
      if (OnUserAcceptsPolicy) OnUserAcceptsPolicy();
    });
  }
  w->gameObject().SetActive(true);
}

void PolicyView::Update() {
  engine::CanvasGroup* group = transitionCanvas.get();
  if (!group || group->alpha >= 1.0f) return;
  // Also keeps the division below from meeting a zero duration.
  if (transitionsDuration <= 0) {
    group->alpha = 1.0f;
    return;
  }
  // With a duration of 0.5 s, a 0.1 s frame adds 0.2, so the fade takes about five frames; min
  // stops it at 1.
  group->alpha = std::min(1.0f, group->alpha + engine::Time::deltaTime() / transitionsDuration);
}

}  // namespace kelvano
