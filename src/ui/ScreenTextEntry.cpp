/*
 * Edits one UTF-8 string from the device's text input and hands it to a callback. Open sets the
 * text and callback before showing the screen; OnShow starts text input, Update passes typed text
 * and keys on to Type, Backspace and Confirm, and OnHide stops the input. Edits end in Refresh,
 * which rebuilds the field from the text and the blink phase. Confirm and Cancel both clear the
 * callback before hiding, so it runs at most once for each Open.
 */
#include "ui/ScreenTextEntry.h"

#include <cmath>

#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Utf8.h"
#include "platform/services/Services.h"
#include "ui/GUIController.h"

namespace kelvano {
namespace {

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so the pair C3 A9
// counts as one character.
std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

void ScreenTextEntry::Awake() {
  engine::Ref<ScreenTextEntry> self(this);
  auto wire = [self](engine::Ref<engine::Button>& button, void (ScreenTextEntry::*action)()) {
    if (auto* b = button.get()) {
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener([self, action] {
        if (self) ((*self.get()).*action)();
      });
    }
  };
  wire(_okButton, &ScreenTextEntry::Confirm);
  wire(_cancelButton, &ScreenTextEntry::Cancel);
  if (auto* b = _fieldButton.get()) {
    b->onClick.RemoveAllListeners();
    // A phone's keyboard closed by the player comes back with a tap on the field.
    b->onClick.AddListener([] {
      engine::Input::StopTextInput();
      engine::Input::StartTextInput();
    });
  }
}

void ScreenTextEntry::Open(const std::string& title, const std::string& text, std::size_t maxChars,
                           const std::string& placeholder, Done done) {
  // Set before Type, which holds the starting text to the same bound and filter as typed text.
  _maxChars = maxChars;
  _text.clear();
  Type(text);
  _done = std::move(done);
  if (auto* label = _titleText.get()) label->SetText(title);
  if (auto* label = _placeholderText.get()) label->SetText(placeholder);
  Refresh();
  GUIController::Instance().ShowScreen(this, false);
}

void ScreenTextEntry::OnShow() {
  GUIScreen::OnShow();
  _blink = 0;
  engine::Input::StartTextInput();
}

void ScreenTextEntry::OnHide() {
  GUIScreen::OnHide();
  engine::Input::StopTextInput();
}

void ScreenTextEntry::OnDestroy() {
  // A scene that goes while the entry is up takes no keyboard with it.
  if (IsShowed()) engine::Input::StopTextInput();
}

void ScreenTextEntry::Type(const std::string& typed) {
  std::size_t count = CodePoints(_text);
  for (std::size_t i = 0; i < typed.size() && count < _maxChars;) {
    char32_t cp = 0;
    const std::size_t n = engine::DecodeUtf8(typed, i, cp);
    // A byte that does not decode is stepped over; without this the loop would stay on it.
    if (n == 0) {
      ++i;
      continue;
    }
    i += n;
    // Drops control characters, so a pasted tab or line break vanishes without using up the bound.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
    engine::AppendUtf8(_text, cp);
    ++count;
  }
  Refresh();
}

void ScreenTextEntry::Backspace() {
  if (_text.empty()) return;
  // Walks back from the last byte to the start of its character, since erasing one byte alone
  // could leave broken UTF-8.
  std::size_t cut = _text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80) --cut;
  _text.erase(cut);
  Refresh();
}

void ScreenTextEntry::Refresh() {
  if (auto* label = _placeholderText.get()) label->gameObject().SetActive(_text.empty());
  auto* field = _fieldText.get();
  if (!field) return;
  // A long code or link shows its end, where the typing is.
  std::string shown = _text;
  std::size_t count = CodePoints(shown);
  if (count > _shownChars) {
    std::size_t at = 0;
    // With 30 characters and a limit of 26, four whole characters are skipped and "..." goes
    // before the last 26.
    for (std::size_t skip = count - _shownChars; skip > 0 && at < shown.size(); --skip) {
      ++at;
      while (at < shown.size() && (static_cast<unsigned char>(shown[at]) & 0xC0) == 0x80) ++at;
    }
    shown = "..." + shown.substr(at);
  }
  // The hint stands alone in an empty field: a caret in its middle would cut a word.
  const bool caret = !_text.empty() && std::fmod(_blink, 1.0f) < 0.6f;
  field->SetText(_text.empty() ? std::string() : shown + (caret ? "|" : " "));
}

void ScreenTextEntry::Update() {
  if (!IsShowed()) return;
  const engine::InputSnapshot& input = engine::Input::Snapshot();
  if (!input.text.empty()) Type(input.text);
  if (engine::Input::GetKeyDown(engine::Key::Backspace)) Backspace();
  const float before = std::fmod(_blink, 1.0f);
  // Unscaled time keeps the caret blinking while the game's time stands still.
  _blink += engine::Time::unscaledDeltaTime();
  // Redraws only when the caret changes: on for 0.6 seconds, off for 0.4.
  if ((before < 0.6f) != (std::fmod(_blink, 1.0f) < 0.6f)) Refresh();
  // Comes last, so text that arrives in the same frame as Enter is part of what Confirm hands
  // over.
  if (engine::Input::GetKeyDown(engine::Key::Enter)) Confirm();
}

void ScreenTextEntry::Confirm() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  Done done = std::move(_done);
  _done = nullptr;
  GUIController::Instance().HideScreen(this);
  // The callback gets a reference to _text itself, which the next Open clears, so it must copy
  // what it wants to keep.
  if (done) done(_text);
}

void ScreenTextEntry::Cancel() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  _done = nullptr;
  GUIController::Instance().HideScreen(this);
}

void ScreenTextEntry::BackButton() { Cancel(); }

}  // namespace kelvano
