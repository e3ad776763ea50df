#pragma once
// The base of everything placed in the play world: figures and the catalogue's
// collectable objects.
#include "platform/Object.h"
#include "platform/World.h"

namespace kelvano {

class ObjectWorld : public engine::Component {
 public:
  // Scene data.
  engine::Ref<engine::Rigidbody> _rigidbody;

  bool CanUse() const { return _canUse; }
  // Only a body that physics does not drive may be taken into use.
  void SetCanUse(bool b);
  void EnableRigidbody();
  void DisableRigidbody();

 protected:
  bool _canUse = false;
};

}  // namespace kelvano
