#pragma once
// Small helpers the scene builders use to lay out screens in one style: rounded
// panels, large readable type, and a bright palette that suits a toy game.
#include <string>

#include "platform/Object.h"
#include "platform/ui/Ui.h"
#include "platform/services/AudioService.h"
#include "platform/ui/UiNode.h"

namespace kelvano {
class GUIScreen;
}

namespace kelvano::ui {

namespace palette {
inline constexpr engine::Color kInk{0.20f, 0.13f, 0.33f, 1};        // dark plum outlines and text
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kPanel{1.0f, 0.97f, 0.92f, 1};       // warm cream
inline constexpr engine::Color kPrimary{0.49f, 0.30f, 1.0f, 1};     // violet
inline constexpr engine::Color kGood{0.20f, 0.78f, 0.45f, 1};       // green
inline constexpr engine::Color kWarn{1.0f, 0.42f, 0.45f, 1};        // coral
inline constexpr engine::Color kSun{1.0f, 0.80f, 0.25f, 1};         // yellow
inline constexpr engine::Color kSky{0.30f, 0.76f, 0.93f, 1};        // sky blue
inline constexpr engine::Color kShade{0.08f, 0.05f, 0.15f, 0.55f};  // dimmer behind pop-ups
inline constexpr engine::Color kMuted{0.62f, 0.58f, 0.72f, 1};      // secondary buttons, what is out of reach
// The colours of a pop-it's bubbles, in the order they light up.
inline constexpr engine::Color kPopColors[] = {
    {1.0f, 0.42f, 0.45f, 1}, {1.0f, 0.62f, 0.25f, 1}, {1.0f, 0.80f, 0.25f, 1},
    {0.20f, 0.78f, 0.45f, 1}, {0.30f, 0.76f, 0.93f, 1}, {0.49f, 0.30f, 1.0f, 1},
};
}  // namespace palette

using Place = engine::UiPlacement;

// The colour of words and icons on a button of this colour.
engine::Color InkOn(engine::Color surface);

// Anchored at one point of the parent (0..1 each way).
Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// Filling the parent, less a margin on every side.
Place Fill(float margin = 0);
// Covering the whole screen from a screen's root, past the safe area's insets.
Place Backdrop();

using engine::UiNode;
engine::Image& Panel(engine::GameObject& parent, const std::string& name, const Place& place, engine::Color color,
                     float cornerRadius = 32);
engine::Text& Label(engine::GameObject& parent, const std::string& name, const Place& place, const std::string& text,
                    float fontSize, engine::Color color = palette::kInk, bool bold = false);
engine::Image& Icon(engine::GameObject& parent, const std::string& name, const Place& place, const std::string& icon,
                    engine::Color color = palette::kWhite);
// A rounded button with a label (and an optional icon to its left).
engine::Button& TextButton(engine::GameObject& parent, const std::string& name, const Place& place,
                           const std::string& text, engine::Color color, float fontSize = 44);
// A round button showing only an icon or a symbol.
engine::Button& RoundButton(engine::GameObject& parent, const std::string& name, const Place& place,
                            const std::string& iconOrSymbol, engine::Color color, bool symbolIsText = false);

// A full-screen root for a screen: stretched, inactive until shown.
engine::GameObject& ScreenRoot(engine::GameObject* parent, const std::string& name);
// The dimmed backdrop of a pop-up; it also keeps presses from the screens below.
void Shade(engine::GameObject& root);
// Pop-ups grow out of their panel and shrink back into it.
void PopupEffects(GUIScreen& screen, engine::Image& panel);

// The text of `key` in the current language.
std::string LocalText(const char* key);

inline const engine::AudioClip kClick{"button_click"};

}  // namespace kelvano::ui
