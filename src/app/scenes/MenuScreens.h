#pragma once
// Templates of the menu's own screens, each registered under its class name:
// "ScreenFakeLoading", "ScreenSetting", "ScreenMessageExit", "ScreenShopSkin"
// (all for the GUIController list), plus the pieces the menu panel and the
// loading scene share with them.
#include <vector>

#include "app/scenes/UiBuild.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"

namespace kelvano {

void RegisterMenuScreenTemplates();

// The settings and shop openers: two round buttons in the upper-right corner
// of `menuRoot` (the menu panel), each showing its dialog over the menu.
void AddMenuOpeners(engine::GameObject& menuRoot);

// A row of `count` bubbles on empty sockets, for the loading bars; the bubbles
// are returned in lighting order, all lit.
std::vector<engine::Ref<engine::Image>> BuildBubbleRow(engine::GameObject& parent, const ui::Place& place, int count);

}  // namespace kelvano
