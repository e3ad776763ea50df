#pragma once
// Shows how far a bubble side's flattened look is pressed down: its height
// scale, from 1 (raised) to the flattened height, drives the renderer's
// `pressed` value (0 raised .. 1 flat), which the bubble picture reads.
#include "platform/Object.h"
#include "platform/World.h"

namespace kelvano {

class BubblePressLook : public engine::Component {
 public:
  // Scene data.
  engine::Ref<engine::MeshRenderer> _meshRenderer;
  float _flatScaleY = 0.3677363f;

  void LateUpdate() override;
};

}  // namespace kelvano
