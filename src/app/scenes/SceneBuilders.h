#pragma once
#include "platform/Scene.h"

namespace kelvano {

void BuildPolicyScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);
void BuildLoadingScene(engine::Scene& scene);

}  // namespace kelvano
