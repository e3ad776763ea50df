/*
 * Updates the ghost glows and the visibility of the copy's cells after the frame's updates. Each
 * pass asks the model for its falling figure, lights the glows of the base figure it lines up
 * with, then hides the copy's cells above the spawn row. _lastFalling and _veiled carry over
 * between frames, to tell a waiting copy from a landed one and to undo the hiding.
 */
#include "game/FallingCopyLook.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "game/FigureObject.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/ModelLevel.h"
#include "platform/Time.h"

namespace kelvano {

// One active outline is enough; an index without glows counts as dark.
bool FallingCopyLook::IsGlowing(size_t index) const {
  if (index >= _glows.size()) return false;
  for (const auto& glow : _glows[index])
    if (glow && glow->gameObject().activeInHierarchy()) return true;
  return false;
}

void FallingCopyLook::LateUpdate() {
  ModelLevel* model = _modelLevel.get();
  if (!model) return;
  FigureObject* fall = model->FigureFall();
  const FigureObject* lined = fall && fall->LinesUpWithBase() ? fall->BaseFigureObject() : nullptr;

  const float phase = _glowPulseSeconds > 0 ? engine::Time::unscaledTime() / _glowPulseSeconds : 0;
  // Swings between 0.7 and 1: with a 0.8 s pulse the peak comes at 0.2 s and the low at 0.6 s. A
  // period of zero or less holds it at 0.85.
  const float alpha = 0.85f + 0.15f * std::sin(glm::two_pi<float>() * phase);
  // Glows and base figures are matched by index, so both lists must keep the same order.
  for (size_t i = 0; i < _glows.size() && i < model->_baseFigures.size(); ++i) {
    const bool on = lined && model->_baseFigures[i].get() == lined;
    for (const auto& ref : _glows[i]) {
      engine::MeshRenderer* glow = ref.get();
      if (!glow) continue;
      glow->gameObject().SetActive(on);
      if (!on) continue;
      for (engine::Material& material : glow->materials()) {
        engine::Color c = material.GetColor("_Color");
        c.a = alpha;
        material.SetColor("_Color", c);
      }
    }
  }

  // Infinity hides nothing, which is the result when there is no game, level or spawn point.
  // Otherwise the limit is the top edge of the spawn row: with the spawn at y = 10, a cell at 10
  // shows and one at 11 does not.
  float ceiling = std::numeric_limits<float>::infinity();
  if (KelvanoGame::IsAwake())
    if (LevelController* level = KelvanoGame::Instance().LevelController())
      if (engine::GameObject* spawn = level->SpawnFigureTransform()) ceiling = spawn->transform().position().y + 0.5f;
  // The copy in play: the one falling, or the newest one while it waits to
  // start falling. One that has landed shows whole, wherever it came to rest.
  if (fall) _lastFalling = engine::Ref<FigureObject>(fall);
  FigureObject* now = fall;
  if (!now && !model->FallsObjects().empty()) {
    FigureObject* newest = model->FallsObjects().back().get();
    if (newest && newest != _lastFalling.get()) now = newest;
  }
  // Cells hidden on the previous copy would stay hidden once it is no longer tracked, so all of
  // them are shown first.
  if (FigureObject* before = _veiled.get(); before && before != now)
    ShowCells(*before, std::numeric_limits<float>::infinity());
  _veiled = engine::Ref<FigureObject>(now);
  if (now) ShowCells(*now, ceiling);
}

void FallingCopyLook::ShowCells(const FigureObject& copy, float ceiling) {
  for (const auto& cell : copy.PartFigures()) {
    if (!cell) continue;
    const bool shown = cell->transform().position().y < ceiling;
    // Switches renderers, not objects, because BubbleItemPart uses the objects' active flags for
    // its own looks.
    for (engine::MeshRenderer* renderer : cell->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
      renderer->SetEnabled(shown);
  }
}

}  // namespace kelvano
