// The skin shop: buying at the configured price, each purchase a new skin, the
// refusal, the buy button's looks, the ads button, the spinning background,
// and the menu's openers.
#include <gtest/gtest.h>

#include <cmath>

#include "menus/MenuTestSupport.h"
#include "platform/ui/CanvasGroup.h"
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

// The tests reach the shop through real taps and judge the outcome from the tiles, the button
// sprites, the stored money and the fake services. The shop pointer belongs to the scene of the
// latest run, so a test that starts another run must fetch the screen again, as Open does.
class ShopTest : public MenuTest {
 protected:
  // Starts a fresh run, so a test can call it repeatedly with different options. The default scene
  // has no menu start, which leaves the shop as the screen the test itself shows. The 0.3 seconds
  // let the opening finish before a test taps.
  void Open(SceneOptions options = Quiet()) {
    NewRun();
    LoadGameScene(std::move(options));
    world().Step(1);
    shop = Screen<ScreenShopSkin>();
    ASSERT_NE(shop, nullptr);
    GUIController::Instance().ShowScreen(shop, false);
    world().StepSeconds(0.3f);
  }
  // Taps the middle of the button instead of calling its handler, so a button that is not
  // interactable turns the purchase away just as it would for a player.
  void Buy() { world().Tap(CentreOf(shop->_buyButton->gameObject())); }
  std::string BuyLook() const {
    return static_cast<engine::Image*>(shop->_buyButton->ResolvedTargetGraphic())->sprite;
  }
  int Owned() const {
    int n = 0;
    for (auto& item : shop->_shopItems) n += item->IsLock() ? 0 : 1;
    return n;
  }
  // Counts the marked tiles instead of stopping at the first, so a purchase that left the old skin
  // marked beside the new one would give 2.
  int SelectedCount() const {
    int n = 0;
    for (auto& item : shop->_shopItems) n += item->_selectedBackImage->enabled() ? 1 : 0;
    return n;
  }
  // Gives the first marked tile, or -1 when none is marked, which must not be used as an index.
  int SelectedIndex() const {
    for (size_t i = 0; i < shop->_shopItems.size(); ++i)
      if (shop->_shopItems[i]->_selectedBackImage->enabled()) return static_cast<int>(i);
    return -1;
  }
  ScreenShopSkin* shop = nullptr;
};

TEST_F(ShopTest, TheShippedPriceIsPositiveAndShownOnTheBuyButton) {
  auto config = ShopConfig::Load();
  ASSERT_TRUE(config.has_value());
  // The shipped price is pinned here and again as the button's text below, so changing the asset
  // means changing both.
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
  EXPECT_EQ(Owned(), 1);
  // The money has just arrived, but the button still has the look chosen before it. Hiding and
  // showing the shop makes it choose again.
  EXPECT_EQ(BuyLook(), shop->_nonBuySprite);
  GUIController::Instance().HideScreen(shop);
  world().StepSeconds(0.3f);
  GUIController::Instance().ShowScreen(shop, false);
  world().StepSeconds(0.3f);
  EXPECT_EQ(BuyLook(), shop->_canBuySprite) << "the look is right as soon as the shop shows";

  Buy();
  // Having exactly the price is enough: 500 - 500 leaves 0.
  EXPECT_EQ(data.Money(), 0);
  EXPECT_TRUE(fakes_.Toast().Texts().empty());
  EXPECT_EQ(Owned(), 2);
  EXPECT_EQ(SelectedCount(), 1);
  EXPECT_FALSE(shop->_shopItems[static_cast<size_t>(SelectedIndex())]->IsLock()) << "the new skin is worn";
  EXPECT_NE(SelectedIndex(), 0);
  EXPECT_EQ(fakes_.Audio().CountStarted("fireworks"), 1);
  EXPECT_EQ(BuyLook(), shop->_nonBuySprite);

  // The button in its cannot-buy look still takes the tap. That is how the player gets the refusal
  // message, and why the click sound is counted twice below.
  Buy();
  EXPECT_EQ(data.Money(), 0);
  EXPECT_EQ(fakes_.Toast().Texts(), (std::vector<std::string>{"Not enough coins"}));
  EXPECT_EQ(Owned(), 2);
  EXPECT_EQ(BuyLook(), shop->_nonBuySprite);
  EXPECT_EQ(fakes_.Audio().CountStarted("button_click"), 2);

  // Enough for two: both are charged, each unlocks one more, the look says
  // whether a third would do.
  data.SetMoney(2 * price + 1);
  // With a price of 500 the money goes 1001, 501, 1. After the first purchase 501 still covers
  // another, so the look stays buyable; after the second, 1 does not.
  Buy();
  EXPECT_EQ(data.Money(), price + 1);
  EXPECT_EQ(BuyLook(), shop->_canBuySprite);
  Buy();
  EXPECT_EQ(data.Money(), 1);
  EXPECT_EQ(BuyLook(), shop->_nonBuySprite);
  EXPECT_EQ(Owned(), 4);
  EXPECT_EQ(SelectedCount(), 1);
  // The one message is still that of the earlier refusal; the two paid purchases added none.
  EXPECT_EQ(fakes_.Toast().Texts().size(), 1u);
}

// Buying until nothing is left: every purchase a different skin, then both
// unlock buttons off, and the coins stay.
TEST_F(ShopTest, EveryPurchaseUnlocksADifferentSkinUntilAllAreOwned) {
  Open();
  DataManager& data = DataManager::Instance();
  // Held in 64 bits so that the price times the number of tiles is worked out in 64 bits too.
  const std::int64_t price = shop->CostUnlock();
  const int tiles = static_cast<int>(shop->_shopItems.size());
  data.SetMoney(price * tiles);
  // One skin is owned from the start, so the loop makes one purchase fewer than there are tiles.
  // That leaves exactly one price unspent, and the last attempts cannot be failing for lack of
  // coins.
  for (int owned = 1; owned < tiles; ++owned) {
    EXPECT_TRUE(shop->_buyButton->IsInteractable());
    Buy();
    EXPECT_EQ(Owned(), owned + 1);
  }
  EXPECT_EQ(data.Money(), price);
  EXPECT_FALSE(shop->_buyButton->IsInteractable());
  EXPECT_FALSE(shop->_buyAdsButton->IsInteractable());
  EXPECT_LT(shop->_buyButton->gameObject().GetComponent<engine::CanvasGroup>()->alpha, 1.0f) << "and looks off";
  Buy();
  // Goes past the disabled button, so the method itself has to notice that nothing is left to
  // unlock, and do so without charging or showing a message.
  shop->UnlockSkin();  // even when called directly
  EXPECT_EQ(data.Money(), price);
  EXPECT_TRUE(fakes_.Toast().Texts().empty());
}

TEST_F(ShopTest, TheAdsButtonIsHiddenWhenAdsAreDisabled) {
  for (bool disabled : {false, true}) {
    SCOPED_TRACE(disabled);
    SceneOptions options = Quiet();
    options.disableAds = disabled;
    // The ads setting is handed to the game manager when a run initialises it, so the two cases
    // need a run of their own.
    Open(options);
    EXPECT_EQ(shop->_buyAdsButton->gameObject().activeInHierarchy(), !disabled);
    // Showing the shop a second time must not bring the hidden button back.
    GUIController::Instance().HideScreen(shop);
    world().StepSeconds(0.3f);
    GUIController::Instance().ShowScreen(shop, false);
    world().StepSeconds(0.3f);
    EXPECT_EQ(shop->_buyAdsButton->gameObject().activeInHierarchy(), !disabled);
  }
}

// Without a rewarded-video controller in the scene the player hears why
// nothing plays.
TEST_F(ShopTest, WatchWithoutAVideoControllerSaysTheVideoFailed) {
  Open();
  DataManager::Instance().SetMoney(0);
  world().Tap(CentreOf(shop->_buyAdsButton->gameObject()));
  EXPECT_EQ(fakes_.Audio().CountStarted("button_click"), 1);
  EXPECT_EQ(fakes_.Toast().Texts(), (std::vector<std::string>{"The video could not be loaded. Please try again later."}));
  EXPECT_EQ(Owned(), 1);
  EXPECT_TRUE(shop->IsShowed());
}

TEST_F(ShopTest, TheBackgroundTurnsAFixedStepPerFrameWhateverTheFrameRate) {
  for (float step : {1.0f / 60.0f, 1.0f / 20.0f}) {
    SCOPED_TRACE(step);
    Open();
    // Set after opening, so only the measured frames run at the tested rate.
    world().SetStep(step);
    engine::GameObject& back = *shop->_backRotateTransform;
    const float before = back.transform().localEulerAngles().z;
    world().Step(40);
    float turned = back.transform().localEulerAngles().z - before;
    // Brings the difference into 0 to 360 when the angle wraps: from 350 to 10 is -340, which
    // becomes 20. The check holds only while 40 steps stay under a full turn.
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
  // Switched off by hand to show that closing the shop makes both buttons usable again.
  shop->_buyButton->interactable = false;
  shop->_buyAdsButton->interactable = false;

  world().Tap(CentreOf(shop->_closeButton->gameObject()));
  EXPECT_FALSE(shop->IsShowed());
  for (auto& o : shop->_winObjects) EXPECT_FALSE(o->activeSelf());
  EXPECT_TRUE(shop->_buyButton->interactable);
  EXPECT_TRUE(shop->_buyAdsButton->interactable);
  EXPECT_EQ(fakes_.Audio().CountStarted("button_click"), 1);
}

TEST_F(ShopTest, AShopWithoutTilesTakesNoMoney) {
  Open();
  shop->_shopItems.clear();
  DataManager::Instance().SetMoney(shop->CostUnlock());
  Buy();
  // The price was affordable, so the untouched money shows that a tile to unlock is looked for
  // before anything is charged.
  EXPECT_EQ(DataManager::Instance().Money(), shop->CostUnlock());
}

// A tile shows its lock or its skin, or no icon without both sprites, and
// reports presses only when it has an action.
TEST_F(ShopTest, ATileShowsItsLookAndReportsPresses) {
  NewRun();
  // Created inactive so that the button and images are wired to the tile before it is activated.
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
  // The second Init replaced the earlier action with none, so this press must not reach the old
  // one and the count stays at 1.
  button.Press();
  EXPECT_EQ(pressed.size(), 1u);

  // With a preview of its skin, the icon is only the lock; unlocking pops the
  // preview into view.
  auto& preview = engine::GameObject::Create("Preview", &tile);
  item._previewObject = &preview;
  item.Init(9, "star", "lock", true, nullptr);
  EXPECT_TRUE(item.IsLock());
  EXPECT_FALSE(preview.activeSelf());
  EXPECT_TRUE(icon.gameObject().activeSelf());
  item.Unlock();
  EXPECT_FALSE(item.IsLock());
  EXPECT_TRUE(preview.activeSelf());
  EXPECT_FALSE(icon.gameObject().activeSelf());
  // The preview starts small in the same call that unlocks it and grows to full size over the
  // reveal time; the extra 0.1 seconds is a margin.
  EXPECT_LT(preview.transform().localScale().x, 1.0f);
  world().StepSeconds(ShopItem::kRevealSeconds + 0.1f);
  EXPECT_FLOAT_EQ(preview.transform().localScale().x, 1.0f);
}

TEST(ShopConfigTest, APriceThatIsNotAPositiveWholeNumberIsRefused) {
  engine::LogCapture log;
  const struct {
    const char* text;
    const char* problem;
  } kBad[] = {
      {"not json", "not JSON: parse error at line 1, column 2: syntax error while parsing value - invalid literal; "
                   "last read: 'no'"},
      {"[500]", "the top level must be an object"},
      {"{}", "field \"_costUnlock\" is missing"},
      {R"({"_costUnlock": 0})", "field \"_costUnlock\" must be from 1 to 2147483647"},
      {R"({"_costUnlock": -5})", "field \"_costUnlock\" must be from 1 to 2147483647"},
      {R"({"_costUnlock": 2.5})", "field \"_costUnlock\" must be a whole number"},
      {R"({"_costUnlock": "500"})", "field \"_costUnlock\" must be a whole number"},
      {R"({"_costUnlock": 3000000000})", "field \"_costUnlock\" must be from 1 to 2147483647"},
  };
  for (const auto& c : kBad) {
    SCOPED_TRACE(c.text);
    // Cleared for each case, so the single line expected below can only come from this text.
    log.Clear();
    EXPECT_FALSE(ShopConfig::Parse(c.text, "ShopConfig.json").has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, std::string("Malformed asset \"ShopConfig.json\": ") + c.problem);
  }
  // Fields the config does not know are ignored, not refused.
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
  // Gives the closed settings time to leave, so they do not lie over the menu when the shop button
  // is tapped.
  world().StepSeconds(0.3f);
  world().Tap(CentreOf(*engine::GameObject::Find("ShopButton")));
  EXPECT_TRUE(Screen<ScreenShopSkin>()->IsShowed());
  EXPECT_FALSE(Screen<ScreenSetting>()->IsShowed());
}

}  // namespace
}  // namespace menus_test
