// Particle bursts: shown, they fill their pool's first burst and move as their
// style says; hidden, they leave nothing on screen; shown again, they reuse the
// same particles.
#include <gtest/gtest.h>

#include "game/ParticleBurst.h"
#include "support/TestWorld.h"

using kelvano::ParticleBurst;

namespace look_test {
namespace {

using Style = ParticleBurst::Style;

// Plays ParticleBurst effects in a stepped test world and judges them by the child objects they
// put in the scene as well as by their own pool and alive counts. An effect is created inactive,
// configured, and only then activated, which is what starts it. DrawnParticles boils the visible
// children down to a count, a mean position and a mean distance, and the tests compare such
// snapshots taken at different moments. Most tests get their effect from Make; the one about
// following builds its own scene, since it also needs an object to follow.
struct Drawn {
  int count = 0;
  glm::vec3 mean{0};
  float meanDistance = 0;  // from the effect's origin
};

// The particles that would be drawn now.
Drawn DrawnParticles(const engine::GameObject& effect) {
  Drawn d;
  std::vector<glm::vec3> local;
  for (const auto& child : effect.Children()) {
    auto* r = child->GetComponent<engine::MeshRenderer>();
    // A particle counts as hidden when it is inactive or fully transparent. The hierarchy check
    // also covers an inactive effect, whose children then all drop out.
    if (!child->activeInHierarchy() || !r || !r->material() || r->material()->GetColor("_Color").a <= 0) continue;
    // Local positions keep the figures independent of where the effect stands in the world.
    local.push_back(child->transform().localPosition());
  }
  d.count = static_cast<int>(local.size());
  for (const glm::vec3& p : local) {
    d.mean += p;
    d.meanDistance += glm::length(p);
  }
  // With nothing drawn, the mean and distance stay 0 instead of being divided by zero.
  if (d.count) {
    d.mean /= static_cast<float>(d.count);
    d.meanDistance /= static_cast<float>(d.count);
  }
  return d;
}

class ParticleBurstTest : public ::testing::Test {
 protected:
  ParticleBurst& Make(Style style, float interval) {
    ParticleBurst* made = nullptr;
    world.LoadScene("burst", [&](engine::Scene&) {
      // Created inactive, so the fields below are set before the effect is first shown.
      engine::GameObject& o = engine::GameObject::Create("Effect", nullptr, false);
      auto& burst = o.AddComponent<ParticleBurst>();
      burst._style = style;
      burst._count = 12;
      burst._interval = interval;
      burst._lifeTime = 1.0f;
      burst._speed = 6;
      // Only confetti is pulled down; the other styles are measured without any drift from
      // gravity.
      burst._gravity = style == Style::Confetti ? 9.0f : 0.0f;
      burst._radius = 2;
      made = &burst;
    });
    return *made;
  }

  testing_support::TestWorld world;
};

struct OneBurstCase {
  Style style;
  bool keepsGoing;  // a swirl renews every particle while shown
};

TEST_F(ParticleBurstTest, OneBurstPlaysOutAndHidingLeavesNothing) {
  for (const OneBurstCase& c : {OneBurstCase{Style::Confetti, false}, OneBurstCase{Style::Fireworks, false},
                                OneBurstCase{Style::Swirl, true}}) {
    SCOPED_TRACE(static_cast<int>(c.style));
    ParticleBurst& burst = Make(c.style, 0);
    engine::GameObject& effect = burst.gameObject();
    EXPECT_EQ(DrawnParticles(effect).count, 0) << "nothing before it is shown";

    effect.SetActive(true);
    const int pool = burst.PoolSize();
    // A swirl shows its whole pool at once, the other styles just the 12 particles of _count.
    EXPECT_EQ(DrawnParticles(effect).count, c.style == Style::Swirl ? pool : 12) << "the burst shows at once";
    // Half a second past the 1 second lifetime, so a burst that isn't renewed has died out.
    world.StepSeconds(1.5f);
    EXPECT_EQ(DrawnParticles(effect).count > 0, c.keepsGoing);

    effect.SetActive(false);
    EXPECT_EQ(burst.AliveCount(), 0);
    effect.SetActive(true);
    EXPECT_GT(DrawnParticles(effect).count, 0) << "shown again, it plays again";
    EXPECT_EQ(burst.PoolSize(), pool) << "the same particles are reused";
    // One child per particle: showing the effect again must not add objects to the scene.
    EXPECT_EQ(effect.ChildCount(), pool);
  }
}

TEST_F(ParticleBurstTest, RepeatedBurstsStayWithinThePool) {
  // Bursts start every 0.2 seconds while particles live for about 1, so several overlap and the
  // pool has to hold them together.
  ParticleBurst& burst = Make(Style::Fireworks, 0.2f);
  burst.gameObject().SetActive(true);
  const int pool = burst.PoolSize();
  int least = pool;
  for (int i = 0; i < 60 * 5; ++i) {
    world.Step();
    // The opening steps are left out, so the minimum describes the effect once it is running
    // steadily.
    if (i > 60) least = std::min(least, burst.AliveCount());
  }
  EXPECT_GE(least, 12) << "a new burst comes before the last one is gone";
  EXPECT_EQ(burst.PoolSize(), pool);
  EXPECT_EQ(burst.gameObject().ChildCount(), pool);
}

TEST_F(ParticleBurstTest, EachStyleMovesItsOwnWay) {
  {
    ParticleBurst& confetti = Make(Style::Confetti, 0);
    confetti.gameObject().SetActive(true);
    world.StepSeconds(0.25f);
    const Drawn early = DrawnParticles(confetti.gameObject());
    // The second sample falls at 0.8 seconds, still within the 1 second lifetime.
    world.StepSeconds(0.55f);
    const Drawn late = DrawnParticles(confetti.gameObject());
    EXPECT_GT(early.mean.y, 0.3f) << "confetti is thrown up";
    EXPECT_LT(late.mean.y, early.mean.y) << "and comes down";
  }
  {
    ParticleBurst& fireworks = Make(Style::Fireworks, 0);
    fireworks.gameObject().SetActive(true);
    world.StepSeconds(0.1f);
    const float early = DrawnParticles(fireworks.gameObject()).meanDistance;
    world.StepSeconds(0.4f);
    const Drawn late = DrawnParticles(fireworks.gameObject());
    EXPECT_GT(late.meanDistance, early + 0.5f) << "sparks fly outward";
    // Opposite directions cancel in the mean: sparks at (2, 0) and (-2, 0) average to 0 with a
    // mean distance of 2. If both flew to (2, 0), the mean length 2 would exceed the limit of 1.2.
    EXPECT_LT(glm::length(glm::vec2(late.mean)), 0.6f * late.meanDistance) << "in every direction";
  }
  {
    ParticleBurst& swirl = Make(Style::Swirl, 0);
    swirl.gameObject().SetActive(true);
    world.StepSeconds(0.7f);
    const float d = DrawnParticles(swirl.gameObject()).meanDistance;
    // The two bounds bracket the _radius of 2 set in Make.
    EXPECT_GT(d, 1.2f);
    EXPECT_LT(d, 3.0f) << "a ring around the centre";
  }
}

TEST_F(ParticleBurstTest, ASwirlRidesAroundWhatItFollows) {
  ParticleBurst* made = nullptr;
  engine::GameObject* toy = nullptr;
  world.LoadScene("follow", [&](engine::Scene&) {
    toy = &engine::GameObject::Create("Toy");
    for (glm::vec3 at : {glm::vec3(4, 2, 0), glm::vec3(6, 2, 0)}) {
      engine::GameObject& cell = engine::GameObject::Create("Cell", toy);
      cell.transform().SetLocalPosition(at);
      cell.AddComponent<engine::MeshRenderer>().mesh = engine::MeshKind::Block;
    }
    engine::GameObject& o = engine::GameObject::Create("Effect", nullptr, false);
    o.transform().SetPosition({0, 0, -3});
    made = &o.AddComponent<ParticleBurst>();
    made->_style = Style::Swirl;
    made->_follow = toy;
  });
  engine::GameObject& effect = made->gameObject();
  effect.SetActive(true);
  // Cells at x 4 and 6, both at y 2, have their centre at (5, 2); z stays at the effect's own -3.
  EXPECT_EQ(effect.transform().position(), glm::vec3(5, 2, -3)) << "centred on the toy's cells, in its own plane";
  toy->transform().SetPosition({1, 3, 0});
  // The effect catches up during a step: the toy's move by (1, 3) takes the centre from (5, 2) to
  // (6, 5).
  world.Step();
  EXPECT_EQ(effect.transform().position(), glm::vec3(6, 5, -3));
  effect.SetActive(false);
  EXPECT_EQ(effect.transform().position(), glm::vec3(0, 0, -3)) << "back home when hidden";
}

}  // namespace
}  // namespace look_test
