// The skin shop in the real game scene, driven by taps: a purchase is kept
// across a restart of the game over the same data folder, worn by the toy and
// drawn with it; a watched video unlocks a skin too; an old profile owns only
// the default skin; with every skin owned nothing more can be bought.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>

#include "app/PlayerBot.h"
#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "doubles/ScopedFakeServices.h"
#include "game/BubbleItem.h"
#include "game/BubbleItemPart.h"
#include "game/FigureObject.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/ModelLevel.h"
#include "game/ScreenMenu.h"
#include "look/LookImage.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "profile/ProfileStorage.h"
#include "shop/PopitSkin.h"
#include "shop/ScreenShopSkin.h"
#include "shop/SkinCollection.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"

using namespace kelvano;

namespace {

using look_test::kFrame;

glm::vec2 CentreOf(engine::GameObject& object) { return engine::RectTransform::Of(object).GetScreenRect().center(); }

class SkinShopRunTest : public ::testing::Test {
 protected:
  SkinShopRunTest() { NewEngine(); }
  ~SkinShopRunTest() override {
    bot_.reset();
    world_.reset();
    fakes_.reset();
  }

  // A fresh engine over this install's data folder.
  void NewEngine() {
    bot_.reset();
    world_.reset();
    world_ = std::make_unique<testing_support::TestWorld>();
    engine::Application::SetPersistentDataPath(dir_.path());
  }

  // A profile on disk from an earlier run: past the first level, with coins and
  // the given object records.
  void WriteProfile(std::int64_t money, std::vector<ObjectPlayer> objects) {
    GameData data = GameData::WithNewPlayer();
    data.PlayerData->Money = money;
    data.PlayerData->IdLastLevel = 1;
    data.PlayerData->ObjectPlayer = std::move(objects);
    ASSERT_TRUE(ProfileStorage::ForProfile("MainProfile").Save(data));
  }
  static std::vector<ObjectPlayer> OldRecords() { return {ObjectPlayer(TypeObjectEnum::Object1, 10)}; }

  // A new start of the game: a new engine over the same data folder, up to the menu.
  void StartRun() {
    NewEngine();
    bot_ = std::make_unique<PlayerBot>(world_->input());
    engine::InstallUi();
    RegisterScenes();
    engine::SceneManager::LoadScene(kGameScene);
    ASSERT_TRUE(world_->StepUntil([] { return ShownScreen<ScreenMenu>() != nullptr; }, 60 * 20)) << "no menu";
    world_->StepSeconds(0.5f);
  }

  testing_support::TestWorld& world() { return *world_; }
  void Tap(engine::GameObject& object) { world().Tap(CentreOf(object)); }

  ScreenShopSkin& OpenShop() {
    engine::GameObject* opener = engine::GameObject::Find("ShopButton");
    EXPECT_NE(opener, nullptr);
    if (opener) Tap(*opener);
    world().StepSeconds(0.5f);
    ScreenShopSkin* shop = ShownScreen<ScreenShopSkin>();
    EXPECT_NE(shop, nullptr) << "the shop did not open";
    return *shop;
  }

  // Which tiles show their skin (not the lock), and which one is selected.
  static std::vector<bool> Unlocked(const ScreenShopSkin& shop) {
    std::vector<bool> out;
    for (const auto& tile : shop._shopItems) out.push_back(tile->_previewObject->activeSelf());
    return out;
  }
  static int SelectedTile(const ScreenShopSkin& shop) {
    int selected = -1, count = 0;
    for (size_t i = 0; i < shop._shopItems.size(); ++i)
      if (shop._shopItems[i]->_selectedBackImage->enabled()) {
        selected = static_cast<int>(i);
        ++count;
      }
    return count == 1 ? selected : -2;
  }
  static std::vector<bool> OnlyTile(const ScreenShopSkin& shop, std::vector<int> tiles) {
    std::vector<bool> out(shop._shopItems.size(), false);
    for (int t : tiles) out[static_cast<size_t>(t)] = true;
    return out;
  }

  // Plays on from the menu until a copy of a figure is falling; returns it.
  FigureObject* FirstFallingCopy() {
    ScreenMenu* menu = ShownScreen<ScreenMenu>();
    EXPECT_NE(menu, nullptr);
    if (!menu) return nullptr;
    Tap(menu->_playButton->gameObject());
    FigureObject* copy = nullptr;
    world().StepUntil([&] {
      LevelController* level = KelvanoGame::IsAwake() ? KelvanoGame::Instance().LevelController() : nullptr;
      ModelLevel* model = level ? level->CurrentModelLevel() : nullptr;
      copy = model ? model->FigureFall() : nullptr;
      return copy && copy->BaseFigureObject();
    }, 60 * 20);
    return copy;
  }

  // The level's data of the figure a copy was made from.
  static const FigureData* AuthoredFor(const FigureObject& copy) {
    for (const auto& data : KelvanoGame::Instance().LevelController()->LevelData().LevelModel()._baseFigures)
      if (copy.BaseFigureObject() && data._position == copy.BaseFigureObject()->transform().position()) return &data;
    return nullptr;
  }

  // The raised colours a copy's bubbles were given against the colours its
  // level authored for them.
  static void ExpectBubblesIn(const FigureObject& copy, const PopitSkin& skin) {
    const FigureData* authored = AuthoredFor(copy);
    ASSERT_NE(authored, nullptr);
    const PopitColor expected = skin.Raised(authored->_bubbleItem._onPopitColor);
    const PopitColor& actual = copy.BubbleItem()._onPopitColor;
    EXPECT_EQ(actual.BaseColor(), expected.BaseColor()) << skin._name;
    EXPECT_EQ(actual.HColor(), expected.HColor()) << skin._name;
    for (const auto& bubble : copy.BubbleItem().BubblesItem()) {
      ASSERT_TRUE(bubble);
      EXPECT_EQ(bubble->_backBubbleItemItem->GetColor(), expected.BaseColor()) << skin._name;
    }
  }

  // The frame as drawn; it also goes to KELVANO_LOOK_OUT when that is set, so
  // a person can look at it.
  look_test::Image Render(const std::string& name) {
    const char* out = std::getenv("KELVANO_LOOK_OUT");
    const std::string path = (out && *out ? std::string(out) : dir_.path()) + "/" + name + ".png";
    EXPECT_TRUE(world().SavePng(path)) << name;
    return look_test::Image::Load(path);
  }

  // Where the raised side of a copy's first bubble is drawn, the frame shows
  // the skin's colour rather than the authored one.
  void ExpectDrawnIn(const FigureObject& copy, const PopitSkin& skin, const PopitColor& authored) {
    const look_test::Image frame = Render("toy_" + std::string(skin._name));
    ASSERT_FALSE(frame.Empty());
    const auto& bubble = copy.BubbleItem().BubblesItem().front();
    const glm::vec3 seen = frame.Mean(look_test::PixelOf(bubble->_backBubbleItemItem->transform().position(), kFrame), 2);
    // The middle of a raised bubble is its base colour a little towards its shine.
    auto middle = [](const PopitColor& c) { return glm::mix(glm::vec3(c.BaseColor()), glm::vec3(c.HColor()), 0.3f); };
    const glm::vec3 dressed = middle(skin.Raised(authored)), plain = middle(authored);
    EXPECT_LT(glm::distance(seen, dressed), 0.15f) << skin._name << ": seen " << seen.r << "," << seen.g << ","
                                                    << seen.b << ", authored " << plain.r << "," << plain.g << ","
                                                    << plain.b;
  }

  testing_support::TempDir dir_;
  std::unique_ptr<engine::ScopedFakeServices> fakes_;  // outlives the engine that uses it
  std::unique_ptr<testing_support::TestWorld> world_;
  std::unique_ptr<PlayerBot> bot_;
};

TEST_F(SkinShopRunTest, ABoughtSkinIsKeptWornAndDrawnAfterTheGameStartsAgain) {
  WriteProfile(1200, OldRecords());
  StartRun();
  ScreenShopSkin& shop = OpenShop();
  ASSERT_EQ(shop._shopItems.size(), 9u);
  EXPECT_EQ(Unlocked(shop), OnlyTile(shop, {0}));
  EXPECT_EQ(SelectedTile(shop), 0);

  Tap(shop._buyButton->gameObject());
  EXPECT_EQ(DataManager::Instance().Money(), 700);
  const std::vector<bool> unlocked = Unlocked(shop);
  ASSERT_EQ(std::count(unlocked.begin(), unlocked.end(), true), 2) << "one skin more";
  const int bought = static_cast<int>(std::find(unlocked.begin() + 1, unlocked.end(), true) - unlocked.begin());
  EXPECT_EQ(SelectedTile(shop), bought) << "the new skin is worn at once";
  for (const auto& fireworks : shop._winObjects) EXPECT_TRUE(fireworks->activeSelf());
  const PopitSkin& skin = *ScreenShopSkin::SkinOf(bought);
  world().StepSeconds(ShopItem::kRevealSeconds);
  Render("shop_bought");

  // On disk at once, in the profile's object records, without waiting for the deferred save.
  ProfileStorage::LoadResult stored = ProfileStorage::ForProfile("MainProfile").Load();
  ASSERT_TRUE(stored.data);
  EXPECT_EQ(stored.data->PlayerData->Money, 700);
  EXPECT_EQ(stored.data->PlayerData->ObjectPlayer,
            (std::vector<ObjectPlayer>{ObjectPlayer(TypeObjectEnum::Object1, 10), ObjectPlayer(skin._typeObject, 1)}));
  Tap(shop._closeButton->gameObject());
  world().StepSeconds(0.5f);
  EXPECT_EQ(ShownScreen<ScreenShopSkin>(), nullptr);

  StartRun();
  EXPECT_EQ(DataManager::Instance().Money(), 700);
  EXPECT_EQ(&SkinCollection::Selected(), &skin);
  ScreenShopSkin& again = OpenShop();
  EXPECT_EQ(Unlocked(again), OnlyTile(again, {0, bought}));
  EXPECT_EQ(SelectedTile(again), bought);
  Tap(again._closeButton->gameObject());
  world().StepSeconds(0.5f);

  FigureObject* copy = FirstFallingCopy();
  ASSERT_NE(copy, nullptr) << "no copy ever fell";
  ExpectBubblesIn(*copy, skin);
  world().StepSeconds(0.3f);
  ExpectDrawnIn(*copy, skin, AuthoredFor(*copy)->_bubbleItem._onPopitColor);
}

TEST_F(SkinShopRunTest, AnOldProfileOwnsOnlyTheDefaultSkinAndTheToyKeepsItsColours) {
  WriteProfile(0, OldRecords());
  // A choice stored for a skin the profile does not hold is not worn.
  engine::PlayerPrefs::Reload();
  engine::PlayerPrefs::SetInt(SkinCollection::kSelectedSkinKey, static_cast<int>(TypeObjectEnum::Popit4));
  engine::PlayerPrefs::Save();
  StartRun();
  EXPECT_EQ(&SkinCollection::Selected(), &DefaultPopitSkin());
  ScreenShopSkin& shop = OpenShop();
  EXPECT_EQ(Unlocked(shop), OnlyTile(shop, {0}));
  EXPECT_EQ(SelectedTile(shop), 0);
  // A locked tile cannot be worn.
  Tap(shop._shopItems[4]->gameObject());
  EXPECT_EQ(SelectedTile(shop), 0);
  Tap(shop._closeButton->gameObject());
  world().StepSeconds(0.5f);

  FigureObject* copy = FirstFallingCopy();
  ASSERT_NE(copy, nullptr);
  ExpectBubblesIn(*copy, DefaultPopitSkin());
  EXPECT_EQ(DataManager::Instance().PlayerData().ObjectPlayer, OldRecords()) << "looking adds no records";
}

TEST_F(SkinShopRunTest, TappingAnOwnedTileWearsItsSkinAcrossARestart) {
  WriteProfile(0, {ObjectPlayer(TypeObjectEnum::Object1, 10), ObjectPlayer(TypeObjectEnum::Popit3, 1),
                   ObjectPlayer(TypeObjectEnum::Popit7, 1)});
  StartRun();
  ScreenShopSkin& shop = OpenShop();
  EXPECT_EQ(Unlocked(shop), OnlyTile(shop, {0, 2, 6}));
  Tap(shop._shopItems[6]->gameObject());
  EXPECT_EQ(SelectedTile(shop), 6);
  Tap(shop._shopItems[2]->gameObject());
  EXPECT_EQ(SelectedTile(shop), 2);

  StartRun();
  EXPECT_EQ(SkinCollection::Selected()._typeObject, TypeObjectEnum::Popit3);
  FigureObject* copy = FirstFallingCopy();
  ASSERT_NE(copy, nullptr);
  ExpectBubblesIn(*copy, *FindPopitSkin(TypeObjectEnum::Popit3));
}

// Every skin, worn, is what the falling copy's bubbles are drawn in.
TEST_F(SkinShopRunTest, TheToyIsDrawnInEverySkin) {
  std::vector<ObjectPlayer> all = OldRecords();
  for (const PopitSkin& skin : PopitSkins()) all.emplace_back(skin._typeObject, 1);
  WriteProfile(0, all);
  for (const PopitSkin& skin : PopitSkins()) {
    SCOPED_TRACE(std::string(skin._name));
    engine::PlayerPrefs::Reload();
    engine::PlayerPrefs::SetInt(SkinCollection::kSelectedSkinKey, static_cast<int>(skin._typeObject));
    engine::PlayerPrefs::Save();
    StartRun();
    FigureObject* copy = FirstFallingCopy();
    ASSERT_NE(copy, nullptr);
    ExpectBubblesIn(*copy, skin);
    world().StepSeconds(0.3f);
    ExpectDrawnIn(*copy, skin, AuthoredFor(*copy)->_bubbleItem._onPopitColor);
  }
}

TEST_F(SkinShopRunTest, WithEverySkinOwnedTheUnlockButtonsAreOffAndTakeNothing) {
  std::vector<ObjectPlayer> all = OldRecords();
  for (const PopitSkin& skin : PopitSkins()) all.emplace_back(skin._typeObject, 1);
  WriteProfile(1200, all);
  StartRun();
  ScreenShopSkin& shop = OpenShop();
  EXPECT_EQ(Unlocked(shop), std::vector<bool>(9, true));
  Render("shop_all_owned");
  EXPECT_FALSE(shop._buyButton->IsInteractable());
  EXPECT_FALSE(shop._buyAdsButton->IsInteractable());
  Tap(shop._buyButton->gameObject());
  Tap(shop._buyAdsButton->gameObject());
  EXPECT_EQ(DataManager::Instance().Money(), 1200);
  for (const auto& fireworks : shop._winObjects) EXPECT_FALSE(fireworks->activeSelf());
  // Closing and opening again keeps them off.
  Tap(shop._closeButton->gameObject());
  world().StepSeconds(0.5f);
  ScreenShopSkin& again = OpenShop();
  EXPECT_FALSE(again._buyButton->IsInteractable());
}

// A hand-edited or damaged profile can hold any count on a skin's record. It is
// read as the nearest valid one (owned at 1 and above, not owned below), and a
// skin bought over such a record is owned with count 1, not wrapped round.
TEST_F(SkinShopRunTest, DamagedSkinCountsReadAsTheNearestValidOneAndABuyOwnsTheSkin) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::int32_t counts[] = {kMin, -1, 0, 1, 2, kMax, kMin + 1, kMin};
  const std::vector<const PopitSkin*> skins = [] {
    std::vector<const PopitSkin*> out;
    for (const PopitSkin& skin : PopitSkins())
      if (&skin != &DefaultPopitSkin()) out.push_back(&skin);
    return out;
  }();
  ASSERT_EQ(skins.size(), std::size(counts));
  std::vector<ObjectPlayer> records = OldRecords();
  for (size_t i = 0; i < skins.size(); ++i) records.emplace_back(skins[i]->_typeObject, counts[i]);
  WriteProfile(10000, records);
  StartRun();
  for (size_t i = 0; i < skins.size(); ++i)
    EXPECT_EQ(SkinCollection::IsOwned(*skins[i]), counts[i] > 0) << "count " << counts[i];

  ScreenShopSkin& shop = OpenShop();
  const int locked =
      static_cast<int>(std::count_if(std::begin(counts), std::end(counts), [](int c) { return c <= 0; }));
  for (int i = 0; i < locked; ++i) {
    Tap(shop._buyButton->gameObject());
    world().StepSeconds(ShopItem::kRevealSeconds);
  }
  EXPECT_EQ(Unlocked(shop), std::vector<bool>(skins.size() + 1, true)) << "every coin spent bought a skin";
  EXPECT_EQ(DataManager::Instance().Money(), 10000 - 500 * locked);
  ProfileStorage::LoadResult stored = ProfileStorage::ForProfile("MainProfile").Load();
  ASSERT_TRUE(stored.data);
  for (size_t i = 0; i < skins.size(); ++i) {
    const ObjectPlayer& record = stored.data->PlayerData->ObjectPlayer[i + 1];
    EXPECT_EQ(record.TypeObject, skins[i]->_typeObject);
    // A bought skin holds one; an owned one keeps what it had.
    EXPECT_EQ(record.count, counts[i] > 0 ? counts[i] : 1) << "stored " << counts[i];
  }
}

// The shop's video on the scriptable SDK, every load filled: watched to the
// end it unlocks a skin for no coins; skipped, nothing.
TEST_F(SkinShopRunTest, AWatchedVideoUnlocksASkinAndASkippedOneDoesNot) {
  fakes_ = std::make_unique<engine::ScopedFakeServices>();
  engine::ScopedFakeServices& fakes = *fakes_;
  fakes.Ads().SetLoadResult(engine::FakeLoadResult::Succeed);
  WriteProfile(100, OldRecords());
  StartRun();
  world().StepSeconds(0.5f);  // the ads are up and the first video has loaded
  ScreenShopSkin& shop = OpenShop();

  struct Case {
    const char* name;
    bool watched;
    int unlocked;
  };
  for (const Case c : {Case{"skipped", false, 1}, Case{"watched", true, 2}}) {
    SCOPED_TRACE(c.name);
    Tap(shop._buyAdsButton->gameObject());
    auto video = fakes.Ads().LastRewarded();
    ASSERT_TRUE(video);
    ASSERT_EQ(video->ShowCalls(), 1);
    EXPECT_FALSE(shop._buyAdsButton->IsInteractable()) << "one video at a time";
    video->Open();
    world().Step();
    if (c.watched) video->EarnReward();
    video->Close();
    world().Step(3);
    EXPECT_FALSE(shop.VideoPending());
    EXPECT_TRUE(shop._buyAdsButton->IsInteractable());
    const std::vector<bool> unlocked = Unlocked(shop);
    EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), true), c.unlocked);
    EXPECT_EQ(DataManager::Instance().Money(), 100);
  }
  for (const auto& fireworks : shop._winObjects) EXPECT_TRUE(fireworks->activeSelf());
  const std::vector<ObjectPlayer>& records = DataManager::Instance().PlayerData().ObjectPlayer;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].count, 1);
  EXPECT_NE(FindPopitSkin(records[1].TypeObject), nullptr);
}

}  // namespace
