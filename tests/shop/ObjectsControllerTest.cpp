/*
 * Checks how ObjectsController finds records in a small hand-made catalogue, creates objects on
 * the bot's or the player's side, and slides the two sides apart at the end of a trade. The
 * fixture builds a world, a root object with one child per side, and a controller initialised from
 * the catalogue. The tests then read back records, parents, positions and log lines.
 */
#include <gtest/gtest.h>

#include "platform/Templates.h"
#include "shop/ObjectsController.h"
#include "support/TestWorld.h"

using namespace kelvano;
using testing_support::TestWorld;

namespace {

class ObjectsControllerTest : public ::testing::Test {
 protected:
  // Toy3 is entered twice, with costs 1 and 2, so a lookup that took the later record would show
  // up as a cost of 2.
  ObjectsControllerTest()
      : config({ObjectData(TypeObjectEnum::Toy3, TypeCategoryEnum::Toy, "objects/Toy3", 1, "a", "", 0, 0),
                ObjectData(TypeObjectEnum::Toy3, TypeCategoryEnum::Popit, "objects/Second", 2, "b", "", 0, 0),
                ObjectData(TypeObjectEnum::Popit1, TypeCategoryEnum::Popit, "objects/Popit1", 3, "c", "", 0, 0)}) {
    RegisterObjectTemplates(config);
    engine::GameObject& root = engine::GameObject::Create("Objects");
    controller = &root.AddComponent<ObjectsController>();
    controller->_contentBotTransform = &engine::GameObject::Create("Bot", &root);
    controller->_contentPlayerTransform = &engine::GameObject::Create("Player", &root);
    controller->Init(&config);
  }

  TestWorld world;
  ObjectConfig config;
  ObjectsController* controller = nullptr;
};

TEST_F(ObjectsControllerTest, LooksUpTheFirstEntryAndReportsMissingOnes) {
  EXPECT_EQ(controller->GetObjectData(TypeObjectEnum::Toy3)->CostObject(), 1) << "the earlier duplicate wins";
  EXPECT_TRUE(controller->CheckObjectData(TypeObjectEnum::Popit1));
  EXPECT_FALSE(controller->CheckObjectData(TypeObjectEnum::Technic8));
  EXPECT_EQ(world.log().Count("catalogue"), 0) << "the check itself is silent";
  EXPECT_EQ(controller->GetObjectData(TypeObjectEnum::Technic8), nullptr);
  EXPECT_EQ(controller->CreateTempObject(TypeObjectEnum::Technic8, true), nullptr);
  EXPECT_EQ(world.log().Count("the catalogue has no object 307"), 2);
}

TEST_F(ObjectsControllerTest, CreatesOnTheChosenSide) {
  ObjectWorld* bot = controller->CreateTempObject(TypeObjectEnum::Toy3, true);
  ObjectWorld* player = controller->CreateTempObject(TypeObjectEnum::Popit1, false);
  ASSERT_TRUE(bot && player);
  EXPECT_EQ(bot->gameObject().Parent(), controller->ContentBotTransform());
  EXPECT_EQ(player->gameObject().Parent(), controller->ContentPlayerTransform());
  EXPECT_TRUE(bot->_rigidbody->isKinematic);
}

TEST_F(ObjectsControllerTest, EndOfTradeSlidesTheSidesApartFromWhereTheyAreWhenTheDelayEnds) {
  controller->MoveEndObjects(true);
  world.StepSeconds(1.0f);
  controller->ContentPlayerTransform()->transform().SetPosition({1, 0, 0});  // moved during the delay
  // The player's side travels 2.7 from x = 1 and ends at 3.7; a start read when MoveEndObjects was
  // called would give 2.7 instead. The bot's side goes the other way, from 0 to -2.7.
  world.StepSeconds(0.6f + 2.5f + 0.1f);
  EXPECT_NEAR(controller->ContentPlayerTransform()->transform().position().x, 3.7f, 1e-4);
  EXPECT_NEAR(controller->ContentBotTransform()->transform().position().x, -2.7f, 1e-4);
}

}  // namespace
