/*
 * Fills one reusable map stop from the values handed in and spaces its path dots towards the next
 * stop. Bind sets both the shown and the hidden case of the parts it handles, so nothing stays
 * behind from the level the node held before. LayPath works apart from it and needs only the
 * offset to the next stop. A part whose ref is empty is skipped.
 */
#include "ui/LevelMapNode.h"

#include <algorithm>

#include <string>

#include "platform/ui/RectTransform.h"
#include "profile/LevelCounter.h"

namespace kelvano {

void LevelMapNode::Bind(int level, LevelMapState state, int stars, engine::Color color, engine::Color starOn,
                        engine::Color starOff, engine::Color locked, const std::string& name) {
  _level = level;
  _state = state;
  // Stars passed for a level that is not played are dropped, so Stars() gives 0 for it.
  _stars = state == LevelMapState::Played ? stars : 0;
  if (auto* bubble = _bubbleImage.get()) bubble->color = state == LevelMapState::Locked ? locked : color;
  if (auto* ring = _ringImage.get()) ring->gameObject().SetActive(state == LevelMapState::Next);
  if (auto* number = _numberText.get()) {
    number->SetText(std::to_string(LevelCounter::Number(level)));
    // Long numbers far past the list's end still fit the bubble.
    const size_t digits = number->text().size();
    number->fontSize = digits <= 2 ? 56.0f : digits == 3 ? 46.0f : digits == 4 ? 36.0f : 26.0f;
  }
  const bool named = state != LevelMapState::Locked && !name.empty();
  if (auto* label = _nameText.get()) {
    label->SetText(named ? name : std::string());
    label->gameObject().SetActive(named);
  }
  if (auto* panel = _namePanel.get()) panel->SetActive(named);
  if (auto* lock = _lockImage.get()) lock->gameObject().SetActive(state == LevelMapState::Locked);
  for (int i = 0; i < LevelProgress::kMaxStars; ++i)
    if (auto* star = _starImages[static_cast<size_t>(i)].get()) {
      star->gameObject().SetActive(state == LevelMapState::Played);
      star->color = i < _stars ? starOn : starOff;
    }
}

namespace {
// Layout units from a stop's centre: past its ring, and past the stars under it.
constexpr float kClearOfRing = 104;
constexpr float kClearOfStars = 136;
}  // namespace

void LevelMapNode::LayPath(glm::vec2 toNext, bool hasNext, engine::Color color) {
  const size_t n = _pathDots.size();
  for (size_t i = 0; i < n; ++i) {
    engine::Image* dot = _pathDots[i].get();
    if (!dot) continue;
    dot->gameObject().SetActive(hasNext);
    if (!hasNext) continue;
    // Evenly between this bubble's ring and the stars that hang under the next
    // one, clear of both.
    const float length = glm::length(toNext);
    const float from = length > 0 ? kClearOfRing / length : 0.0f;
    // With length 400, from is 0.26 and to is 0.66, so five dots sit 104, 144, 184, 224 and 264
    // units out. Below 240 units the two clearances overlap and max puts the dots together at
    // from.
    const float to = length > 0 ? std::max(from, 1.0f - kClearOfStars / length) : 0.0f;
    // A single dot divides by 1 instead of 0 and sits at from.
    const float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(n > 1 ? n - 1 : 1);
    engine::RectTransform::Of(dot->gameObject()).anchoredPosition = toNext * t;
    dot->color = color;
  }
}

// Reads the label itself, so a hidden name comes back empty; the static string keeps the returned
// reference valid.
const std::string& LevelMapNode::Name() const {
  static const std::string none;
  return _nameText && _nameText->gameObject().activeSelf() ? _nameText->text() : none;
}

const std::string& LevelMapNode::Number() const {
  static const std::string none;
  return _numberText ? _numberText->text() : none;
}

}  // namespace kelvano
