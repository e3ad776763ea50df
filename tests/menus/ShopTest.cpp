// The skin shop: buying at the configured price, the refusal, the buy button's
// two looks, the ads button, the spinning background, and the menu's openers.
#include <gtest/gtest.h>

#include <cmath>

#include "menus/MenuTestSupport.h"
#include "shop/ScreenShopSkin.h"
#include "shop/ShopConfig.h"
#include "shop/ShopItem.h"
#include "ui/ScreenSetting.h"

namespace menus_test {
namespace {

using kelvano::DataManager;
using kelvano::ScreenSetting;
using kelvano::ScreenShopSkin;
using kelvano::ShopConfig;
using kelvano::ShopItem;

SceneOptions Quiet() {
  SceneOptions options;
  options.menu = false;
  return options;
}

class ShopTest : public MenuTest {
 protected:
  void Open(SceneOptions options = Quiet()) {
    NewRun();
    LoadGameScene(std::move(options));
    world().Step(1);
    shop = Screen<ScreenShopSkin>();
    ASSERT_NE(shop, nullptr);
    GUIController::Instance().ShowScreen(shop, false);
    world().StepSeconds(0.3f);
  }
  void Buy() { world().Tap(CentreOf(shop->_buyButton->gameObject())); }
  std::string BuyLook() const {
    return static_cast<engine::Image*>(shop->_buyButton->ResolvedTargetGraphic())->sprite;
  }
  std::vector<bool> Selected() const {
    std::vector<bool> out;
    for (auto& item : shop->_shopItems) out.push_back(item->_selectedBackImage->enabled());
    return out;
  }
  ScreenShopSkin* shop = nullptr;
};

TEST_F(ShopTest, TheShippedPriceIsPositiveAndShownOnTheBuyButton) {
  auto config = ShopConfig::Load();
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->_costUnlock, 500);
  Open();
  EXPECT_EQ(shop->CostUnlock(), config->_costUnlock);
  EXPECT_EQ(shop->_costText->text(), "500");
}

TEST_F(ShopTest, BuyingWithExactlyThePriceLeavesNothingThenTheNextBuyIsRefused) {
  Open();
  DataManager& data = DataManager::Instance();
  const std::int32_t price = shop->CostUnlock();
  data.SetMoney(price);
  // Tiles in a state the purchase must reset: the last one selected.
  shop->_shopItems.front()->Select(false);
  shop->_shopItems.back()->Select(true);
  shop->_shopItems.back()->gameObject().SetActive(false);

  Buy();
  EXPECT_EQ(data.Money(), 0);
  EXPECT_TRUE(fakes_.Toast().Texts().empty());
  std::vector<bool> firstOnly(shop->_shopItems.size(), false);
  firstOnly[0] = true;
  EXPECT_EQ(Selected(), firstOnly);
  for (auto& item : shop->_shopItems) EXPECT_TRUE(item->gameObject().activeSelf());
  EXPECT_EQ(BuyLook(), shop->_nonBuySprite);

  Buy();
  EXPECT_EQ(data.Money(), 0);
  EXPECT_EQ(fakes_.Toast().Texts(), (std::vector<std::string>{"Not enough coins"}));
  EXPECT_EQ(BuyLook(), shop->_nonBuySprite);
  EXPECT_EQ(fakes_.Audio().CountStarted("button_click"), 2);

  // Enough for two: both are charged, the look says whether a third would do.
  data.SetMoney(2 * price + 1);
  Buy();
  EXPECT_EQ(data.Money(), price + 1);
  EXPECT_EQ(BuyLook(), shop->_canBuySprite);
  Buy();
  EXPECT_EQ(data.Money(), 1);
  EXPECT_EQ(BuyLook(), shop->_nonBuySprite);
  EXPECT_EQ(Selected(), firstOnly);
  EXPECT_EQ(fakes_.Toast().Texts().size(), 1u);
}

TEST_F(ShopTest, TheAdsButtonIsHiddenWhenAdsAreDisabled) {
  for (bool disabled : {false, true}) {
    SCOPED_TRACE(disabled);
    SceneOptions options = Quiet();
    options.disableAds = disabled;
    Open(options);
    EXPECT_EQ(shop->_buyAdsButton->gameObject().activeInHierarchy(), !disabled);
    GUIController::Instance().HideScreen(shop);
    world().StepSeconds(0.3f);
    GUIController::Instance().ShowScreen(shop, false);
    world().StepSeconds(0.3f);
    EXPECT_EQ(shop->_buyAdsButton->gameObject().activeInHierarchy(), !disabled);
  }
}

TEST_F(ShopTest, TheAdsButtonOnlyClicks) {
  Open();
  DataManager::Instance().SetMoney(0);
  world().Tap(CentreOf(shop->_buyAdsButton->gameObject()));
  EXPECT_EQ(fakes_.Audio().CountStarted("button_click"), 1);
  EXPECT_TRUE(fakes_.Toast().Texts().empty());
  EXPECT_TRUE(shop->IsShowed());
}

TEST_F(ShopTest, TheBackgroundTurnsAFixedStepPerFrameWhateverTheFrameRate) {
  for (float step : {1.0f / 60.0f, 1.0f / 20.0f}) {
    SCOPED_TRACE(step);
    Open();
    world().SetStep(step);
    engine::GameObject& back = *shop->_backRotateTransform;
    const float before = back.transform().localEulerAngles().z;
    world().Step(40);
    float turned = back.transform().localEulerAngles().z - before;
    turned = std::fmod(turned + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 40 * shop->_speedRotate, 0.01f);
  }
}

TEST_F(ShopTest, FireworksShowWithTheirSoundAndGoWhenTheShopCloses) {
  Open();
  ASSERT_FALSE(shop->_winObjects.empty());
  shop->ShowFireworks();
  for (auto& o : shop->_winObjects) EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(fakes_.Audio().CountStarted("fireworks"), 1);
  shop->_buyButton->interactable = false;
  shop->_buyAdsButton->interactable = false;

  world().Tap(CentreOf(shop->_closeButton->gameObject()));
  EXPECT_FALSE(shop->IsShowed());
  for (auto& o : shop->_winObjects) EXPECT_FALSE(o->activeSelf());
  EXPECT_TRUE(shop->_buyButton->interactable);
  EXPECT_TRUE(shop->_buyAdsButton->interactable);
  EXPECT_EQ(fakes_.Audio().CountStarted("button_click"), 1);
}

TEST_F(ShopTest, AShopWithoutTilesStillTakesTheMoney) {
  Open();
  shop->_shopItems.clear();
  DataManager::Instance().SetMoney(shop->CostUnlock());
  Buy();
  EXPECT_EQ(DataManager::Instance().Money(), 0);
}

// A tile shows its lock or its skin, or no icon without both sprites, and
// reports presses only when it has an action.
TEST_F(ShopTest, ATileShowsItsLookAndReportsPresses) {
  NewRun();
  engine::GameObject& tile = engine::GameObject::Create("Tile", nullptr, false);
  auto& button = tile.AddComponent<engine::Button>();
  auto& back = engine::GameObject::Create("Back", &tile).AddComponent<engine::Image>();
  auto& icon = engine::GameObject::Create("Icon", &tile).AddComponent<engine::Image>();
  auto& item = tile.AddComponent<ShopItem>();
  item._selectButton = &button;
  item._selectedBackImage = &back;
  item._iconImage = &icon;
  tile.SetActive(true);

  button.Press();  // no action yet
  std::vector<int> pressed;
  item.Init(7, "star", "lock", true, [&](int id) { pressed.push_back(id); });
  EXPECT_EQ(item.Id(), 7);
  EXPECT_EQ(icon.sprite, "lock");
  item.Unlock();
  EXPECT_EQ(icon.sprite, "star");
  button.Press();
  EXPECT_EQ(pressed, (std::vector<int>{7}));
  item.Select(false);
  EXPECT_FALSE(back.enabled());
  item.Select(true);
  EXPECT_TRUE(back.enabled());

  item.Init(8, "star", "", false, nullptr);
  EXPECT_FALSE(icon.enabled());
  button.Press();
  EXPECT_EQ(pressed.size(), 1u);
}

TEST(ShopConfigTest, APriceThatIsNotAPositiveWholeNumberIsRefused) {
  engine::LogCapture log;
  const struct {
    const char* text;
    const char* problem;
  } kBad[] = {
      {"not json", "not JSON"},
      {"[500]", "the top level must be an object"},
      {"{}", "_costUnlock is missing"},
      {R"({"_costUnlock": 0})", "_costUnlock must be a whole number of coins above 0"},
      {R"({"_costUnlock": -5})", "_costUnlock must be a whole number of coins above 0"},
      {R"({"_costUnlock": 2.5})", "_costUnlock must be a whole number of coins above 0"},
      {R"({"_costUnlock": "500"})", "_costUnlock must be a whole number of coins above 0"},
      {R"({"_costUnlock": 3000000000})", "_costUnlock must be a whole number of coins above 0"},
  };
  for (const auto& c : kBad) {
    SCOPED_TRACE(c.text);
    log.Clear();
    EXPECT_FALSE(ShopConfig::Parse(c.text, "ShopConfig.json").has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, std::string("Malformed asset \"ShopConfig.json\": ") + c.problem);
  }
  auto good = ShopConfig::Parse(R"({"_costUnlock": 120, "other": 1})", "ShopConfig.json");
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->_costUnlock, 120);
}

// The menu panel's corner buttons open the two dialogs over the menu.
TEST_F(ShopTest, TheMenuOpenersShowSettingsAndShop) {
  NewRun();
  LoadGameScene(Quiet());
  world().Step(1);
  engine::GameObject* screens = engine::GameObject::Find("Screens");
  ASSERT_NE(screens, nullptr);
  engine::GameObject& menu = kelvano::ui::ScreenRoot(screens, "Menu");
  kelvano::AddMenuOpeners(menu);
  menu.SetActive(true);
  world().Step(1);

  world().Tap(CentreOf(*engine::GameObject::Find("SettingsButton")));
  EXPECT_TRUE(Screen<ScreenSetting>()->IsShowed());
  Screen<ScreenSetting>()->Close();
  world().StepSeconds(0.3f);
  world().Tap(CentreOf(*engine::GameObject::Find("ShopButton")));
  EXPECT_TRUE(Screen<ScreenShopSkin>()->IsShowed());
  EXPECT_FALSE(Screen<ScreenSetting>()->IsShowed());
}

}  // namespace
}  // namespace menus_test
