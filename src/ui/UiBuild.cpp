/*
 * Builds screens out of UI nodes. A Place says where a node goes, Panel, Label and Icon each add
 * one node under a parent, and the button builders combine them: the body is a Panel whose own
 * object also gets the Button, and the label or icon is a child that lets presses through to it.
 * The remaining helpers set up a screen's root, its dimmed backdrop and its pop-up effects.
 */
#include "ui/UiBuild.h"

#include <algorithm>
#include <cmath>

#include "localization/DLocalizationManager.h"
#include "ui/GUIScreen.h"

namespace kelvano::ui {

Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return {anchor, anchor, {0.5f, 0.5f}, position, size}; }
// The size is added to the stretched parent's, half on either side, so a margin of 8 gives -16. A
// negative margin grows past the parent, which Backdrop uses.
Place Fill(float margin) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin}}; }

engine::Image& Panel(engine::GameObject& parent, const std::string& name, const Place& place, engine::Color color,
                     float cornerRadius) {
  engine::Image& img = UiNode(parent, name, place).AddComponent<engine::Image>();
  img.color = color;
  img.shape = cornerRadius > 0 ? engine::ShapeKind::RoundedRect : engine::ShapeKind::Rect;
  img.cornerRadius = cornerRadius;
  return img;
}

engine::Text& Label(engine::GameObject& parent, const std::string& name, const Place& place, const std::string& text,
                    float fontSize, engine::Color color, bool bold) {
  return engine::UiLabel(parent, name, place, text, fontSize, color, bold);
}

engine::Image& Icon(engine::GameObject& parent, const std::string& name, const Place& place, const std::string& icon,
                    engine::Color color) {
  engine::Image& img = UiNode(parent, name, place).AddComponent<engine::Image>();
  img.sprite = icon;
  img.color = color;
  img.preserveAspect = true;
  img.raycastTarget = false;
  return img;
}

engine::Color InkOn(engine::Color surface) {
  // Undoes the sRGB curve so that the weighted sum is linear luminance. kSun comes to about 0.65
  // and takes ink, kPrimary to about 0.17 and takes white; alpha plays no part.
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  const float luminance = 0.2126f * linear(surface.r) + 0.7152f * linear(surface.g) + 0.0722f * linear(surface.b);
  // White reads on the deep colours; a light one (the yellow) takes the dark ink.
  return luminance > 0.5f ? palette::kInk : palette::kWhite;
}

engine::Button& TextButton(engine::GameObject& parent, const std::string& name, const Place& place,
                           const std::string& text, engine::Color color, float fontSize) {
  // Half the height rounds the ends fully: 120 high gives a radius of 60. The place needs a real
  // height, since with Fill() it is 0 and Panel draws square corners.
  engine::Image& body = Panel(parent, name, place, color, place.size.y * 0.5f);
  engine::GameObject& o = body.gameObject();
  engine::Text& label = Label(o, "Text", Fill(8), text, fontSize, InkOn(color), true);
  label.raycastTarget = false;
  return o.AddComponent<engine::Button>();
}

engine::Button& RoundButton(engine::GameObject& parent, const std::string& name, const Place& place,
                            const std::string& iconOrSymbol, engine::Color color, bool symbolIsText) {
  engine::Image& body = Panel(parent, name, place, color, 0);
  body.shape = engine::ShapeKind::Ellipse;
  engine::GameObject& o = body.gameObject();
  if (symbolIsText) {
    Label(o, "Symbol", Fill(0), iconOrSymbol, place.size.y * 0.6f, InkOn(color), true).raycastTarget = false;
  } else {
    // A fifth of the height off each side leaves three fifths for the icon: 100 high gives 60, the
    // same as the symbol's font size above.
    Icon(o, "Icon", Fill(place.size.y * 0.2f), iconOrSymbol, InkOn(color));
  }
  return o.AddComponent<engine::Button>();
}

engine::GameObject& ScreenRoot(engine::GameObject* parent, const std::string& name) {
  engine::GameObject& o = engine::GameObject::Create(name, parent, false);
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {0, 0};
  return o;
}

// The screens lie inside the safe area; what covers the screen reaches past it
// to the screen's edges (and is cut there).
constexpr float kBleed = 600;

Place Backdrop() { return Fill(-kBleed); }

void Shade(engine::GameObject& root) { Panel(root, "Shade", Backdrop(), palette::kShade, 0).raycastTarget = true; }

void PopupEffects(GUIScreen& screen, engine::Image& panel) {
  screen.guiLayer = ScreenLayer::Popup;
  screen.appearEffect = GUIScreen::EffectType::Scale;
  screen.fadeEffect = GUIScreen::EffectType::Scale;
  screen.panelScreenTransform = panel.rectTransform();
}

std::string LocalText(const char* key) { return DLocalizationManager::Instance().GetLocalText(key); }

}  // namespace kelvano::ui
