#pragma once
// Builds the puzzle's scene objects from the level data: figures with their
// cells and two-sided bubbles, a level's falling model with its base figures,
// and the board background. A falling copy is built from the same figure data
// again, through the template each figure carries.
#include <array>
#include <functional>
#include <vector>

#include "game/LevelAssets.h"
#include "platform/Object.h"
#include "platform/Templates.h"
#include "platform/World.h"
#include "platform/services/AudioService.h"

namespace kelvano {

class FigureObject;
class ModelLevel;
class Boards;

// Materials and sounds shared by every figure of the play scene.
struct FigureStyle {
  // A cell takes the base colour of its figure's raised bubbles as "_Color".
  engine::Material _cellMaterial{"FigureCell", {}};
  // The ghost; its "_Color" alpha is the ghost's transparency.
  engine::Material _secondMaterial{"FigureGhost", {{"_Color", engine::Color(1, 1, 1, 0.35f)}}};
  // Receives "_Color", "_HColor" and "_SColor" of a bubble side.
  engine::Material _bubbleMaterial{"PopitBubble", {}};
  std::vector<engine::AudioClip> _buttonsClickAudioClip;
  // Size of a bubble side relative to its cell.
  float _bubbleScale = 0.72f;
  // Turns a figure's authored bubble colours (raised, flattened) into the look
  // the player chose, when the figure is made; unset keeps them. The cells keep
  // the authored colours.
  std::function<void(PopitColor&, PopitColor&)> _bubbleSkin;
  // The board's block colour of each background look (by TypeBackEnum), and
  // the one the level in play is seen against: ghosts keep their contrast to it.
  std::array<engine::Color, 2> _boardColors{engine::Color(0, 0, 0, 0), engine::Color(0, 0, 0, 0)};
  engine::Color _ghostBackColor{0, 0, 0, 0};
};

engine::Material MakeMaterial(const MaterialLook& look);
// The play scene's ghost material and pop sounds over the default looks.
FigureStyle MakeFigureStyle(const PlaySceneData& scene);

// A figure in its base pose (cell i at `_partFigures[i]`) at its world
// position from the data, under `parent` (null: the active scene's root),
// active. Its `_template` builds the same figure again.
FigureObject& BuildFigure(const FigureData& data, const FigureStyle& style, engine::GameObject* parent);

// A level's falling model with its base figures as children, each at its world
// position from the data; the model itself sits at its parent's origin. The base figures' cells draw behind falling copies,
// so a ghost never covers the copy that lands on it.
ModelLevel& BuildModelLevel(const ModelLevelData& data, const FigureStyle& style, engine::GameObject* parent);

// A background block in the given look, as a template.
engine::Templates::Factory BlockTemplate(const MaterialLook& look);

// The board background: one placeholder per block position of the scene data
// and the block templates of Back1 and Back2. Blocks are laid by Boards::Init.
Boards& BuildBoards(const PlaySceneData& scene, engine::GameObject* parent);

}  // namespace kelvano
