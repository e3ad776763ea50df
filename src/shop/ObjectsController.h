#pragma once
// Looks catalogue entries up, creates an entry's world object on the player's
// side or the opponent's side, and slides both sides away at the end of an
// exchange.
#include "game/ObjectWorld.h"
#include "platform/Object.h"
#include "profile/ObjectConfig.h"

namespace kelvano {

class ObjectsController : public engine::Component {
 public:
  // Scene data.
  engine::Ref<engine::GameObject> _contentBotTransform;
  engine::Ref<engine::GameObject> _contentPlayerTransform;
  float _delayEnd = 1.6f;

  engine::GameObject* ContentBotTransform() const { return _contentBotTransform.get(); }
  engine::GameObject* ContentPlayerTransform() const { return _contentPlayerTransform.get(); }

  void Init(const ObjectConfig* objectConfig) { _objectConfig = objectConfig; }
  bool CheckObjectData(TypeObjectEnum typeObject) const;
  // The first entry with that identity; null with an error line when there is none.
  const ObjectData* GetObjectData(TypeObjectEnum typeObject) const;
  // A new instance of the entry's world template under the chosen side; the
  // caller owns it. Null with an error line when the entry or its template is
  // missing.
  ObjectWorld* CreateTempObject(TypeObjectEnum typeObject, bool isBot);
  void MoveEndObjects(bool isEndTrade);

 private:
  const ObjectConfig* _objectConfig = nullptr;
};

// Registers a world template for every catalogue entry that names one: a round
// token in its category's colour with a kinematic body.
void RegisterObjectTemplates(const ObjectConfig& config);

}  // namespace kelvano
