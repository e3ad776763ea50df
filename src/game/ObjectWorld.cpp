/*
 * Keeps the use flag off for physics-driven bodies: SetCanUse ignores them, so EnableRigidbody
 * clears the flag itself.
 */
#include "game/ObjectWorld.h"

namespace kelvano {

void ObjectWorld::SetCanUse(bool b) {
  if (_rigidbody && _rigidbody->isKinematic) _canUse = b;
}

void ObjectWorld::EnableRigidbody() {
  _canUse = false;
  if (_rigidbody) _rigidbody->isKinematic = false;
}

void ObjectWorld::DisableRigidbody() {
  if (_rigidbody) _rigidbody->isKinematic = true;
}

}  // namespace kelvano
