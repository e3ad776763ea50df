#pragma once
// Templates of the menu's own screens, each registered under its class name:
// "ScreenFakeLoading", "ScreenSetting", "ScreenMessageExit", "ScreenShopSkin"
// (all for the GUIController list), plus the pieces the menu panel and the
// loading scene share with them.
#include <vector>

#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/UiBuild.h"

namespace kelvano {

void RegisterMenuScreenTemplates();

// The settings, shop and level map openers: round buttons down the upper-right
// corner of `menuRoot` (the menu panel). The first two show their dialog over
// the menu at once; the map's button is returned for the menu to bind.
engine::Button& AddMenuOpeners(engine::GameObject& menuRoot);

// A row of `count` bubbles on empty sockets, for the loading bars; the bubbles
// are returned in lighting order, all lit.
std::vector<engine::Ref<engine::Image>> BuildBubbleRow(engine::GameObject& parent, const ui::Place& place, int count);

}  // namespace kelvano
