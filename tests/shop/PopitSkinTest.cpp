// The bubble skins: one per shop tile, each a pop-it of the catalogue, each
// visibly its own on every bubble colour the shipped levels use, the default
// one the authored colours themselves.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <set>

#include "game/LevelAssets.h"
#include "profile/ObjectConfig.h"
#include "shop/PopitSkin.h"

namespace {

using kelvano::PopitColor;
using kelvano::PopitSkin;
using kelvano::PopitSkins;

float Distance(const glm::vec4& a, const glm::vec4& b) { return glm::distance(glm::vec3(a), glm::vec3(b)); }
float Luma(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The raised bubble colours of every figure of every shipped level.
std::vector<PopitColor> ShippedBubbleColours() {
  std::vector<PopitColor> colours;
  auto figures = kelvano::LoadFigureSet(kelvano::kFiguresAsset);
  if (!figures) return colours;
  auto levels = kelvano::LoadLevelConfig(kelvano::kLevelListAsset, *figures);
  if (!levels) return colours;
  for (const auto& level : levels->LevelsData())
    for (const auto& figure : level.LevelModel()._baseFigures) colours.push_back(figure._bubbleItem._onPopitColor);
  return colours;
}

TEST(PopitSkinTest, EveryShopTileHasASkinThatIsAPopitOfTheCatalogue) {
  ASSERT_GE(PopitSkins().size(), 9u);
  auto catalogue = kelvano::ObjectConfig::Load();
  ASSERT_TRUE(catalogue);
  std::set<kelvano::TypeObjectEnum> seen;
  for (const PopitSkin& skin : PopitSkins()) {
    SCOPED_TRACE(std::string(skin._name));
    EXPECT_TRUE(seen.insert(skin._typeObject).second) << "two skins share one record";
    EXPECT_EQ(kelvano::FindPopitSkin(skin._typeObject), &skin);
    const kelvano::ObjectData* entry = nullptr;
    for (const auto& data : catalogue->ObjectData())
      if (data.TypeObject() == skin._typeObject) entry = &data;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->TypeCategory(), kelvano::TypeCategoryEnum::Popit);
  }
  EXPECT_EQ(&kelvano::DefaultPopitSkin(), &PopitSkins().front());
  EXPECT_EQ(kelvano::FindPopitSkin(kelvano::TypeObjectEnum::Object1), nullptr);
}

TEST(PopitSkinTest, TheDefaultSkinKeepsTheAuthoredColours) {
  const auto colours = ShippedBubbleColours();
  ASSERT_FALSE(colours.empty());
  PopitColor flat;
  flat._baseColor = {0.3f, 0.2f, 0.1f, 1};
  for (const PopitColor& authored : colours) {
    PopitColor raised = authored, keptFlat = flat;
    kelvano::DefaultPopitSkin().Dress(raised, keptFlat);
    EXPECT_EQ(raised.BaseColor(), authored.BaseColor());
    EXPECT_EQ(raised.HColor(), authored.HColor());
    EXPECT_EQ(raised.SColor(), authored.SColor());
    EXPECT_EQ(keptFlat.BaseColor(), flat.BaseColor());
  }
}

// On every shipped colour each other skin changes the bubble's look, its
// flattened side reads as pressed (darker than its raised one), and no two
// skins look alike.
TEST(PopitSkinTest, EverySkinLooksItsOwnOnEveryShippedColour) {
  const auto colours = ShippedBubbleColours();
  ASSERT_FALSE(colours.empty());
  const auto& skins = PopitSkins();
  std::vector<std::vector<PopitColor>> dressed(skins.size());
  for (size_t s = 0; s < skins.size(); ++s)
    for (const PopitColor& authored : colours) {
      PopitColor raised = authored, flat;
      skins[s].Dress(raised, flat);
      dressed[s].push_back(raised);
      if (skins[s].KeepsAuthored()) continue;
      SCOPED_TRACE(std::string(skins[s]._name));
      // A bubble already near a skin's tint still changes its finish.
      const float change = Distance(raised.BaseColor(), authored.BaseColor()) +
                           Distance(raised.HColor(), authored.HColor()) + Distance(raised.SColor(), authored.SColor());
      EXPECT_GT(change, 0.2f) << "looks like the authored bubble";
      EXPECT_LT(Luma(flat.BaseColor()), Luma(raised.BaseColor()));
      EXPECT_EQ(raised.BaseColor().a, authored.BaseColor().a);
      for (const glm::vec4& c : {raised.BaseColor(), raised.HColor(), raised.SColor(), flat.BaseColor()})
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(c[k] >= 0 && c[k] <= 1);
    }
  for (size_t a = 0; a < skins.size(); ++a)
    for (size_t b = a + 1; b < skins.size(); ++b) {
      float sum = 0;
      for (size_t i = 0; i < colours.size(); ++i) sum += Distance(dressed[a][i].BaseColor(), dressed[b][i].BaseColor());
      EXPECT_GT(sum / static_cast<float>(colours.size()), 0.15f) << skins[a]._name << " and " << skins[b]._name;
    }
}

}  // namespace
