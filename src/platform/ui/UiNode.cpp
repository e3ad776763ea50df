/*
 * Creates an object under its parent and copies the placement field by field into a new
 * RectTransform; a label is such an object with a Text added.
 */
#include "platform/ui/UiNode.h"

#include "platform/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

GameObject& UiNode(GameObject& parent, const std::string& name, const UiPlacement& p) {
  GameObject& o = GameObject::Create(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = p.anchorMin;
  rt.anchorMax = p.anchorMax;
  rt.pivot = p.pivot;
  rt.anchoredPosition = p.position;
  rt.sizeDelta = p.size;
  return o;
}

Text& UiLabel(GameObject& parent, const std::string& name, const UiPlacement& placement, const std::string& text,
              float fontSize, Color color, bool bold) {
  // UiNode comes first, so the RectTransform is already there when the Text is added.
  Text& t = UiNode(parent, name, placement).AddComponent<Text>();
  t.SetText(text);
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  return t;
}

}  // namespace engine
