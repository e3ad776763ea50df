// The saved level's text: every kind and field reads back as written, and a
// record of another version is told apart from a broken one.
#include <gtest/gtest.h>

#include "game/SavedLevel.h"

using namespace kelvano;

namespace {

// Fills the optional falling copy and two landed copies with pop lists of different lengths. The
// fractions 5.5 and -0.25 are exact in binary, so comparing with == after the trip through text is
// fair.
SavedLevel FullRecord() {
  SavedLevel s;
  s.kind = SavedLevelKind::Replay;
  s.level = 12;
  s.slot = 11;
  s.print = "00ff00ff00ff00ff";
  s.attempts = 3;
  s.attemptCounted = true;
  s.landed = {{{AngelTypeEnum::Angel90, {2, 0, 0}, {1, 0, 0}}, {0, 1, 2, 2}},
              {{AngelTypeEnum::Angel270, {5.5f, 3, -0.25f}, {0, 0, 0}}, {2}}};
  s.falling = SavedPose{AngelTypeEnum::Angel180, {3, 97, 0}, {-1, 0, 0}};
  return s;
}

TEST(SavedLevelCodec, EveryKindReadsBackAsWritten) {
  SavedLevel numbered = FullRecord();
  numbered.kind = SavedLevelKind::Numbered;
  numbered.falling.reset();
  SavedLevel daily = FullRecord();
  daily.kind = SavedLevelKind::Daily;
  daily.id = "2028-02-29";
  daily.level = daily.slot = -1;
  SavedLevel player = FullRecord();
  player.kind = SavedLevelKind::Player;
  player.id = "K7x-Q2_m";
  player.level = player.slot = -1;
  player.attempts = 0;
  player.attemptCounted = false;
  for (const SavedLevel& s : {FullRecord(), numbered, daily, player}) {
    SCOPED_TRACE(std::string(ToString(s.kind)));
    std::string error;
    const auto back = DecodeSavedLevel(EncodeSavedLevel(s), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, s);
    EXPECT_EQ(back->Pops(), s.Pops());
  }
  // The pop values are added up, not counted: 0 + 1 + 2 + 2 from the first copy and 2 from the
  // second.
  EXPECT_EQ(FullRecord().Pops(), 7);
}

TEST(SavedLevelCodec, AnotherVersionIsForeignNotBroken) {
  struct Case {
    std::string text;
    bool foreign;
  };
  std::string current = EncodeSavedLevel(FullRecord());
  std::string newer = current;
  // The replaced text is 12 characters long, quotes and space included. It depends on the encoder
  // putting one space after the colon.
  newer.replace(newer.find("\"version\": 1"), 12, "\"version\": 2");
  // A version other than 1 is foreign even with nothing else in the record. A missing version, a
  // value that is not an object and a text cut in half are broken.
  const Case cases[] = {{newer, true},
                        {"{\"version\": 0}", true},
                        {"{\"kind\": \"numbered\"}", false},
                        {"[1]", false},
                        {current.substr(0, current.size() / 2), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string error;
    // Starts as the wrong answer, so the decoder has to set it in both directions.
    bool foreign = !c.foreign;
    EXPECT_FALSE(DecodeSavedLevel(c.text, error, &foreign));
    EXPECT_EQ(foreign, c.foreign);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
