#pragma once
// One stop on the level map: a bubble with the level's number, the best stars
// under it once the level has been played, the toy's name once it has been
// reached, a lock while it is out of reach, and the dots of the path to the
// next stop. The map keeps a few of these and moves
// them along as it scrolls, so a long run of levels costs no more than a short one.
#include <array>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/LevelProgress.h"

namespace kelvano {

enum class LevelMapState { Played = 0, Next = 1, Locked = 2 };

class LevelMapNode : public engine::Component {
 public:
  // Scene data.
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Image> _bubbleImage;
  engine::Ref<engine::Image> _ringImage;  // the glow round the next level
  engine::Ref<engine::Text> _numberText;
  engine::Ref<engine::Text> _nameText;         // may be absent
  engine::Ref<engine::GameObject> _namePanel;  // behind the name, shown with it (may be absent)
  engine::Ref<engine::Image> _lockImage;
  std::array<engine::Ref<engine::Image>, LevelProgress::kMaxStars> _starImages;
  std::vector<engine::Ref<engine::Image>> _pathDots;  // towards the next stop, nearest first

  // Shows `level` (counter value) in `state` with `stars`, coloured `color`;
  // `name` is shown unless the level is locked.
  void Bind(int level, LevelMapState state, int stars, engine::Color color, engine::Color starOn, engine::Color starOff,
            engine::Color locked, const std::string& name = {});
  // Lays the path's dots on the way to the next stop at `toNext` (canvas
  // units from this stop); none when there is no next stop.
  void LayPath(glm::vec2 toNext, bool hasNext, engine::Color color);

  int Level() const { return _level; }
  LevelMapState State() const { return _state; }
  int Stars() const { return _stars; }
  const std::string& Number() const;
  const std::string& Name() const;

 private:
  int _level = -1;
  LevelMapState _state = LevelMapState::Locked;
  int _stars = 0;
};

}  // namespace kelvano
