#pragma once
// A one-line text entry over everything: a title, the field, OK and Cancel.
// While it is shown the device sends typed text (a phone brings up its
// keyboard, a desktop takes the keyboard and Ctrl+V); Backspace takes the
// last character back, Enter is OK and the back key Cancel. Control
// characters never reach the text, and it stops at a bound given by the
// caller, so a long paste is cut rather than taken whole.
#include <functional>
#include <string>

#include "platform/Routine.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenTextEntry : public GUIScreen {
 public:
  // Scene data.
  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _fieldText;
  engine::Ref<engine::Text> _placeholderText;  // shown while the field is empty
  engine::Ref<engine::Button> _fieldButton;    // a tap on the field brings the keyboard back
  engine::Ref<engine::Button> _okButton;
  engine::Ref<engine::Button> _cancelButton;
  engine::AudioClip _buttonClickAudioClip;
  // The field shows the end of a text longer than this many characters.
  std::size_t _shownChars = 26;

  using Done = std::function<void(const std::string& text)>;
  // Shows the entry with `text` in the field; `done` gets the text on OK.
  void Open(const std::string& title, const std::string& text, std::size_t maxChars, const std::string& placeholder,
            Done done);
  const std::string& Text() const { return _text; }

  void Awake() override;
  void Update() override;
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;
  void BackButton() override;

  void Confirm();
  void Cancel();
  // Takes typed text as the device reports it: what fits, without control characters.
  void Type(const std::string& typed);
  void Backspace();

 private:
  void Refresh();

  std::string _text;
  std::size_t _maxChars = 24;
  Done _done;
  float _blink = 0;
};

}  // namespace kelvano
