/*
 * Exercises the compact record of the best stars won per level, a text form on the player that
 * packs three levels into each character beside the number of the first level it covers.
 * Table-driven cases feed wins through Keep and read them back with Get, directly and after a trip
 * through ProfileCodec. Other tests push the form to its size bound and over a wide gap between
 * levels. The repair cases write the two raw fields themselves and call BringIntoRange before
 * reading, so they reach states that Keep would not be asked to produce.
 */
#include "profile/LevelStars.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "profile/ProfileCodec.h"

namespace kelvano {
namespace {

struct StarsKeepCase {
  const char* name;
  std::vector<std::pair<std::int64_t, int>> wins;      // level, stars, in order
  std::vector<std::pair<std::int64_t, int>> expected;  // level, best stars kept
};

class LevelStarsKeep : public ::testing::TestWithParam<StarsKeepCase> {};

TEST_P(LevelStarsKeep, KeepsTheBestOfEachLevel) {
  PlayerData player;
  for (const auto& [level, stars] : GetParam().wins) LevelStars::Keep(player, level, stars);
  // Expected levels include some that were not won, so a write that spills into a neighbour's bits
  // shows up as a nonzero count.
  for (const auto& [level, stars] : GetParam().expected) EXPECT_EQ(LevelStars::Get(player, level), stars) << level;
  // What is kept survives the profile file.
  GameData data = GameData::WithNewPlayer();
  data.PlayerData = player;
  ProfileReadResult back = ProfileCodec::Decode(ProfileCodec::Encode(data));
  // The assertion ends the test here on a failed decode, because the loop below dereferences the
  // result.
  ASSERT_TRUE(back.data) << back.error;
  for (const auto& [level, stars] : GetParam().expected)
    EXPECT_EQ(LevelStars::Get(*back.data->PlayerData, level), stars) << level;
}

// Levels 0 to 2 share the first character and level 3 opens the next. At the top, INT32_MAX - 1 is
// divisible by 3, so it shares a character with INT32_MAX, while INT32_MAX - 2 falls in the one
// before.
INSTANTIATE_TEST_SUITE_P(
    Wins, LevelStarsKeep,
    ::testing::Values(
        StarsKeepCase{"NothingWon", {}, {{0, 0}, {1, 0}, {-1, 0}, {INT32_MAX, 0}}},
        StarsKeepCase{"NeighboursShareACharacter", {{0, 3}, {1, 1}, {2, 2}}, {{0, 3}, {1, 1}, {2, 2}, {3, 0}}},
        StarsKeepCase{"ABetterReplayReplacesAWorseOneNever", {{4, 1}, {4, 3}, {4, 2}}, {{4, 3}, {3, 0}, {5, 0}}},
        StarsKeepCase{"OutOfRangeStarsAreClamped", {{7, 9}, {8, -4}}, {{7, 3}, {8, 0}}},
        StarsKeepCase{"AnOlderLevelGrowsTheFormDownwards", {{300, 2}, {10, 3}}, {{300, 2}, {10, 3}, {11, 0}, {299, 0}}},
        StarsKeepCase{"TheLastLevelThereIs",
                      {{INT32_MAX, 3}, {INT32_MAX - 1, 1}},
                      {{INT32_MAX, 3}, {INT32_MAX - 1, 1}, {INT32_MAX - 2, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// However many levels are won, the form stays within its bound: the newest
// levels keep their stars, the oldest are let go.
TEST(LevelStars, TheFormHasABoundAndKeepsTheNewestLevels) {
  PlayerData player;
  const int last = 3 * LevelStars::kMaxLevels + 7;
  // The stars run 1, 2, 3 and are never 0, so a level that was dropped can't pass for one that was
  // kept.
  for (int level = 0; level <= last; ++level) LevelStars::Keep(player, level, level % 3 + 1);
  EXPECT_LE(player.LevelStars.size(), static_cast<std::size_t>(LevelStars::kMaxChars));
  // The step of 997 leaves remainder 1 when divided by 3, so successive samples move through all
  // three positions within a character.
  for (int level = last - LevelStars::kMaxLevels + 3; level <= last; level += 997)
    EXPECT_EQ(LevelStars::Get(player, level), level % 3 + 1) << level;
  // The sampling loop may step over the last level, so it is checked by itself.
  EXPECT_EQ(LevelStars::Get(player, last), last % 3 + 1);
  EXPECT_EQ(LevelStars::Get(player, 0), 0) << "the oldest levels are let go";

  // A level older than all that are kept shows what it earned but is not kept.
  EXPECT_EQ(LevelStars::Keep(player, 5, 2), 2);
  EXPECT_EQ(LevelStars::Get(player, 5), 0);
  EXPECT_LE(player.LevelStars.size(), static_cast<std::size_t>(LevelStars::kMaxChars));

  GameData data = GameData::WithNewPlayer();
  data.PlayerData = player;
  EXPECT_LT(ProfileCodec::Encode(data).size(), 16u * 1024u) << "a profile of bounded size, far below its load limit";
}

TEST(LevelStars, AJumpFarAheadStartsASmallForm) {
  PlayerData player;
  LevelStars::Keep(player, 0, 3);
  // Filling the gap at three levels a character would take over 666 million characters, so the old
  // start has to be given up.
  LevelStars::Keep(player, 2000000000, 2);
  EXPECT_LE(player.LevelStars.size(), 1u);
  EXPECT_EQ(LevelStars::Get(player, 2000000000), 2);
}

struct StarsRepairCase {
  const char* name;
  std::string form;
  // Level held by the first character's lowest two bits. The cases accept a start only if it is
  // zero or a positive multiple of 3.
  std::int32_t from;
  std::vector<std::pair<std::int64_t, int>> expected;
  // An upper limit, not an exact length; 0 demands that the form be emptied.
  std::size_t maxSize;
};

class LevelStarsRepair : public ::testing::TestWithParam<StarsRepairCase> {};

// A hand-edited or damaged profile: the form is made usable, never trusted.
TEST_P(LevelStarsRepair, ADamagedFormIsMadeUsable) {
  PlayerData player;
  player.LevelStars = GetParam().form;
  player.LevelStarsFrom = GetParam().from;
  LevelStars::BringIntoRange(player);
  EXPECT_LE(player.LevelStars.size(), GetParam().maxSize);
  for (const auto& [level, stars] : GetParam().expected) EXPECT_EQ(LevelStars::Get(player, level), stars) << level;
  for (char c : player.LevelStars)
    EXPECT_NE(std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/").find(c),
              std::string::npos);
}

// In "/B" from level 3, '/' covers levels 3 to 5 and 'B', which is 1, gives level 6 one star. When
// a long form loses characters at the front, its start must rise by 3 for each, or the final '/'
// would no longer read as level 3 * (kMaxChars + 5). Near the top of the counter that same rise
// would pass INT32_MAX.
INSTANTIATE_TEST_SUITE_P(Forms, LevelStarsRepair,
                         ::testing::Values(
                             // '/' is 63: three levels of 3 stars.
                             StarsRepairCase{"Good", "/B", 3, {{3, 3}, {4, 3}, {5, 3}, {6, 1}, {2, 0}}, 2},
                             StarsRepairCase{
                                 "ForeignCharactersReadAsNoStars", "/\xff!", 0, {{0, 3}, {3, 0}, {6, 0}}, 3},
                             StarsRepairCase{"AStartThatIsNoLevelOfTheForm", "///", 4, {{4, 0}, {6, 0}}, 0},
                             StarsRepairCase{"ANegativeStart", "///", -3, {{0, 0}}, 0},
                             StarsRepairCase{"TooLongKeepsItsNewestPart",
                                             std::string(LevelStars::kMaxChars + 5, 'A') + "/",
                                             0,
                                             {{3 * (LevelStars::kMaxChars + 5), 3}, {0, 0}},
                                             LevelStars::kMaxChars},
                             StarsRepairCase{"TooLongNearTheTopOfTheCounter",
                                             std::string(LevelStars::kMaxChars + 5, '/'),
                                             2147483646,
                                             {{0, 0}},
                                             LevelStars::kMaxChars}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvano
