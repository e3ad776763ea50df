/*
 * Checks how tween sequences keep time, order their callbacks, and end by completion, by a kill or
 * by the loss of a target. The tests build a sequence, advance it by hand with ticks, and compare
 * positions, alphas and the shared events list, to which the callbacks add names in the order they
 * run. A sequence's first update leaves it at t = 0, so the tests spend one tick on that before
 * time counts.
 */
#include "tween/TweenFixture.h"

using namespace engine;

namespace tween_test {
namespace {

class SequenceTest : public TweenTest {
 protected:
  // The toast view's show: any running toast sequence is dropped, then fade in,
  // hold, fade out.
  Sequence ShowToast(Fader& toast, float showTime = 0.8f, float animaTime = 0.2f) {
    // The sequence below takes the toast as its target, which is how this call finds the previous
    // one. The kill does not complete it, so no "toast done" is recorded for it.
    Tweens::Kill(&toast);
    // The fade-in writes its starting alpha only once the sequence is updated; without this line a
    // replaced toast would keep its old alpha until the next tick.
    toast.Set(0);
    Sequence s = Tweens::MakeSequence(&toast);
    s.Append(Fade(toast, 0, 1, animaTime));
    s.AppendInterval(showTime);
    s.Append(Fade(toast, 1, 0, animaTime));
    s.OnComplete([this] { events.push_back("toast done"); });
    return s;
  }

  // The text is captured by value because the callback runs long after the argument is gone.
  std::function<void()> Note(std::string what) {
    return [this, what] { events.push_back(what); };
  }
};

// Times are seconds since the sequence's first update, not since it was made.
struct AlphaAt {
  float time;
  float alpha;
};

TEST_F(SequenceTest, ToastFadesInHoldsAndFadesOut) {
  Fader& toast = MakeFader("toast");
  Sequence s = ShowToast(toast);
  Tick(0.1f);  // the sequence's first update: t = 0
  // The fades use the default ease, which is at 0.75 halfway through: 0.1 s into the 0.2 s fade-in
  // gives 0.75, and 0.1 s into the fade-out that starts at 1.0 s gives 0.25.
  const AlphaAt timeline[] = {
      {0.1f, 0.75f}, {0.2f, 1}, {0.6f, 1}, {1.0f, 1}, {1.1f, 0.25f},
  };
  float now = 0;
  for (const AlphaAt& at : timeline) {
    // The small margin absorbs the rounding of repeatedly adding 0.1, which could otherwise cause
    // one tick too many.
    while (now + 1e-4f < at.time) {
      Tick(0.1f);
      now += 0.1f;
    }
    EXPECT_NEAR(toast.alpha, at.alpha, 1e-4f) << "at " << at.time << " s";
  }
  EXPECT_TRUE(events.empty());
  Tick(0.1f);
  EXPECT_EQ(toast.alpha, 0);
  EXPECT_EQ(events, std::vector<std::string>{"toast done"});
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ANewToastRestartsTheSequenceFromTheStart) {
  Fader& toast = MakeFader("toast");
  Sequence first = ShowToast(toast);
  Tick(0.1f, 6);  // first update, then 0.5 s
  ASSERT_EQ(toast.alpha, 1);

  Sequence second = ShowToast(toast);
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(toast.alpha, 0) << "replaced at once";
  Tick(0.1f);
  EXPECT_EQ(toast.alpha, 0);
  Tick(0.1f, 10);  // 1.0 s into the new one; the old one would be fading out by now
  EXPECT_EQ(toast.alpha, 1);
  Tick(0.1f, 2);
  EXPECT_EQ(toast.alpha, 0);
  EXPECT_EQ(events, std::vector<std::string>{"toast done"}) << "the killed one never completes";
}

TEST_F(SequenceTest, AppendJoinIntervalAndCallbacksKeepTheirTimes) {
  GameObject& a = Make("a");
  GameObject& b = Make("b");
  // The timeline is: a moves out from 0 to 1 s, b joins it from 0 to 0.5 s, the callback falls at
  // 1 s, the interval lasts until 1.5 s, and a moves back until 2 s.
  Sequence s = Tweens::MakeSequence();
  s.Append(Tweens::Move(a, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(Note("a out")));
  s.Join(Tweens::Move(b, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(Note("b")));
  s.AppendCallback(Note("callback"));
  s.AppendInterval(0.5f);
  s.Append(Tweens::Move(a, {0, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(Note("a back")));
  s.OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(s.Handle().Duration(), 2.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 1) << "appended tweens play as part of the sequence only";

  Tick(0.25f);
  Tick(0.25f, 2);
  EXPECT_FLOAT_EQ(a.transform().position().x, 0.5f);
  EXPECT_EQ(b.transform().position().x, 4);
  EXPECT_EQ(events, std::vector<std::string>{"b"});
  Tick(0.25f, 2);
  EXPECT_EQ(a.transform().position().x, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"b", "a out", "callback"}));
  Tick(0.25f, 2);
  EXPECT_EQ(a.transform().position().x, 1) << "the interval holds";
  // This is t = 1.75, halfway through the move back. Had that move read its start while the
  // sequence was being built, when a was still at 0, x would be 0 here.
  Tick(0.25f);
  EXPECT_FLOAT_EQ(a.transform().position().x, 0.5f) << "the last move read its start when reached";
  Tick(0.25f);
  EXPECT_EQ(a.transform().position().x, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"b", "a out", "callback", "a back", "sequence"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ABigStepPlaysEveryStepInOrder) {
  GameObject& a = Make("a");
  Sequence inner = Tweens::MakeSequence();
  inner.Append(Tweens::Scale(a, {2, 2, 2}, 0.3f).OnComplete(Note("inner scale")));
  inner.AppendCallback(Note("inner callback"));
  Sequence s = Tweens::MakeSequence();
  s.AppendCallback(Note("start"));
  s.Append(Tweens::Move(a, {1, 0, 0}, 0.5f).OnComplete(Note("move")));
  s.Append(inner.Handle());
  s.AppendCallback(Note("end"));
  s.OnComplete(Note("sequence"));
  // The move takes 0.5 s and the nested sequence 0.3 s; callbacks add no time.
  EXPECT_FLOAT_EQ(s.Handle().Duration(), 0.8f);

  Tick(0.0f);
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  // One step far past the end must still run the parts one by one, with the nested sequence's own
  // callback before the outer "end".
  Tick(5.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "move", "inner scale", "inner callback", "end", "sequence"}));
  EXPECT_EQ(a.transform().position().x, 1);
  EXPECT_EQ(a.transform().localScale(), glm::vec3(2, 2, 2));
}

struct SequenceKill {
  const char* name;
  // Which way the kill is made: through the sequence's handle, through its own target, or through
  // the target of a tween inside it.
  enum { Handle, OwnTarget, TweenTarget } how;
  bool complete;
};

TEST_F(SequenceTest, KillingASequenceStopsOrFinishesItInOrder) {
  const SequenceKill cases[] = {
      {"handle", SequenceKill::Handle, false},
      {"handle, complete", SequenceKill::Handle, true},
      {"own target", SequenceKill::OwnTarget, false},
      {"own target, complete", SequenceKill::OwnTarget, true},
      {"a later tween's target", SequenceKill::TweenTarget, false},
      {"a later tween's target, complete", SequenceKill::TweenTarget, true},
  };
  for (const SequenceKill& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    GameObject& owner = Make("owner");
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    Sequence s = Tweens::MakeSequence(&owner);
    s.Append(Tweens::Move(a, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(Note("a")));
    s.AppendCallback(Note("callback"));
    s.Append(Tweens::Move(b, {2, 0, 0}, 1.0f).OnComplete(Note("b")));
    s.OnComplete(Note("sequence"));
    // The first tick only starts the sequence, so this stops at t = 0.25, with a a quarter of the
    // way and b's move not yet begun.
    Tick(0.25f, 2);
    ASSERT_FLOAT_EQ(a.transform().position().x, 0.25f);

    switch (c.how) {
      case SequenceKill::Handle:
        s.Kill(c.complete);
        break;
      case SequenceKill::OwnTarget:
        EXPECT_EQ(Tweens::Kill(&owner, c.complete), 1);
        break;
      case SequenceKill::TweenTarget:
        // b's tween has not started, yet killing its target ends the whole sequence, and the count
        // is 1 for the sequence as a whole.
        EXPECT_EQ(Tweens::Kill(&b, c.complete), 1);
        break;
    }
    EXPECT_FALSE(s.IsActive());
    // Completing runs the remaining parts to their ends, so every callback fires in timeline
    // order.
    if (c.complete) {
      EXPECT_EQ(events, (std::vector<std::string>{"a", "callback", "b", "sequence"}));
      EXPECT_EQ(a.transform().position().x, 1);
      EXPECT_EQ(b.transform().position().x, 2);
    } else {
      EXPECT_TRUE(events.empty());
      // Four ticks of 0.5 s cover the full 2 s length, enough to expose a sequence that was still
      // running.
      Tick(0.5f, 4);
      EXPECT_FLOAT_EQ(a.transform().position().x, 0.25f);
      EXPECT_EQ(b.transform().position().x, 0);
      EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
}

TEST_F(SequenceTest, KillingTheTargetOfAFinishedPartLeavesTheSequenceRunning) {
  GameObject& a = Make("a");
  GameObject& b = Make("b");
  Sequence s = Tweens::MakeSequence();
  s.Append(Tweens::Move(a, {1, 0, 0}, 0.5f));
  s.Append(Tweens::Move(b, {1, 0, 0}, 0.5f));
  // This reaches t = 0.5, where a's move is over and b's takes over. Only unfinished parts count
  // for their target, so killing a finds nothing.
  Tick(0.25f, 3);
  EXPECT_FALSE(Tweens::IsTweening(&a));
  EXPECT_TRUE(Tweens::IsTweening(&b));
  EXPECT_EQ(Tweens::Kill(&a), 0);
  EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, DestroyedTargetsEndTheSequenceSilently) {
  GameObject& owner = Make("owner");
  GameObject& mover = Make("mover");
  Sequence own = Tweens::MakeSequence(&owner);
  own.AppendInterval(0.5f).AppendCallback(Note("own callback")).OnComplete(Note("own done"));
  // This sequence has no target of its own; it must end because the object moved by one of its
  // tweens is destroyed.
  Sequence part = Tweens::MakeSequence();
  part.Append(Tweens::Move(mover, {1, 0, 0}, 0.5f).OnComplete(Note("mover")))
      .AppendCallback(Note("part callback"))
      .OnComplete(Note("part done"));
  Tick(0.1f);
  GameObject::Destroy(&owner);
  GameObject::Destroy(&mover);
  world.Step();
  // Both sequences need only 0.5 s, so 1.5 s would bring out any callback that survived the loss
  // of its target.
  Tick(0.5f, 3);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(own.IsActive());
  EXPECT_FALSE(part.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, UnscaledSequenceRunsWhileGameTimeStands) {
  Fader& toast = MakeFader("toast");
  Sequence s = ShowToast(toast).SetUpdate(true);
  TickUnscaledOnly(0.1f);
  TickUnscaledOnly(0.2f);
  EXPECT_EQ(toast.alpha, 1);
  // The first argument is scaled game time and the second unscaled time; 5 s of the first would
  // have finished the 1.2 s toast.
  TweenService::Update(5.0f, 0.0f);
  EXPECT_EQ(toast.alpha, 1) << "game time does not drive it";
  TickUnscaledOnly(1.0f);
  EXPECT_EQ(toast.alpha, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ACallbackMayRestartItsOwnSequence) {
  Fader& toast = MakeFader("toast");
  Sequence s = Tweens::MakeSequence(&toast);
  s.Append(Fade(toast, 0, 1, 0.2f));
  // ShowToast kills everything on this target, including the sequence now running this callback,
  // so the callback after it must not run.
  s.AppendCallback([&] { ShowToast(toast); });
  s.AppendCallback(Note("after restart"));
  Tick(0.1f, 3);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(toast.alpha, 0);
  // The new toast lasts 1.2 s; fourteen ticks cover its first update and 1.3 s more.
  Tick(0.1f, 14);
  EXPECT_EQ(events, std::vector<std::string>{"toast done"});
}

TEST_F(SequenceTest, RefusedAppendsSayWhyAndChangeNothing) {
  GameObject& o = Make("o");
  Sequence s = Tweens::MakeSequence();
  Sequence other = Tweens::MakeSequence();
  TweenHandle taken = Tweens::Move(o, {1, 0, 0}, 1.0f);
  other.Append(taken);
  TweenHandle ended = Tweens::Move(o, {2, 0, 0}, 1.0f);
  ended.Kill();

  s.Append(taken).Append(ended).Append(s.Handle());
  // This one is accepted: s is still empty, so it adds no time to other, whose length stays at the
  // 1 s of the taken move.
  other.Append(s.Handle());
  s.Append(other.Handle());  // would make `other` play inside itself

  EXPECT_TRUE(world.log().Contains("Sequence: the tween given already plays in a sequence; nothing added",
                                   LogLevel::Warning));
  EXPECT_TRUE(world.log().Contains("Sequence: the tween given has already ended; nothing added", LogLevel::Warning));
  // The two refusals are s given to itself, and other given to s after s already plays inside
  // other.
  EXPECT_EQ(world.log().Count("Sequence: a sequence cannot play inside itself; nothing added"), 2);
  EXPECT_EQ(s.Handle().Duration(), 0);
  EXPECT_FLOAT_EQ(other.Handle().Duration(), 1);
}

}  // namespace
}  // namespace tween_test
