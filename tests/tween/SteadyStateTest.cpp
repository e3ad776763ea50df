// Running tweens must not allocate per frame: the pass runs every frame on the
// phone. This executable counts every global allocation to check it.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tween/TweenFixture.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Once a delete is inlined, gcc matches its free() against the new expression
// it sees rather than the malloc() inside this operator new, and warns of a
// mismatch that is not there: at every delete of every test built with this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace tween_test {
namespace {

TEST_F(TweenTest, RunningTweensAllocateNothingPerFrame) {
  GameObject& parent = Make("parent");
  for (int i = 0; i < 200; ++i) {
    GameObject& o = GameObject::Create("o", &parent);
    Fader& f = o.AddComponent<Fader>();
    Tweens::Move(o, {1, 2, 3}, 100.0f);
    Tweens::Rotate(o, {0, 90, 0}, 100.0f).SetEase(Ease::OutBack);
    Fade(f, 0, 1, 100.0f).SetUpdate(true);
    Tweens::Vector2(o, {0, 0}, {5, 5}, 100.0f, [](glm::vec2) {});
    Tweens::DelayedCall(100.0f, [] {}, false, &o);
    Sequence s = Tweens::MakeSequence(&o);
    s.Append(Tweens::Scale(o, {2, 2, 2}, 50.0f)).AppendCallback([] {}).Append(Tweens::LocalMove(o, {0, 0, 1}, 50.0f));
  }
  Tick(1.0f / 60);  // first updates read the start values

  const long before = g_allocations.load();
  Tick(1.0f / 60, 120);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 200 * 6);
}

}  // namespace
}  // namespace tween_test
