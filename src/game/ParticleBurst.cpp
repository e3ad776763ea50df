/*
 * Fills a fixed pool of child particles in Awake and replays it each time the object is enabled.
 * OnEnable starts a burst or a full ring; Update then ages each live particle, lets Step move it
 * and has Show write the result to its child object. Kill hides a particle and frees its slot for
 * a later Burst, while an expired swirl particle is spawned again in place. Particle positions are
 * local to the effect, so moving the effect carries them along.
 */
#include "game/ParticleBurst.h"

#include "profile/GameOptions.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace kelvano {
namespace {

constexpr float kTau = 6.2831853f;
// Air drag per second: confetti drifts, fireworks sparks slow to a hang.
constexpr float kConfettiDrag = 1.6f;
constexpr float kFireworksDrag = 2.0f;

// Strong colours: the board behind the effects is nearly white.
const engine::Color kDefaultColors[] = {
    {1.0f, 0.78f, 0.05f, 1}, {0.96f, 0.22f, 0.52f, 1}, {0.18f, 0.62f, 1.0f, 1},
    {0.25f, 0.82f, 0.35f, 1}, {0.58f, 0.32f, 0.96f, 1}, {1.0f, 0.45f, 0.12f, 1}};

engine::Color Mix(engine::Color a, engine::Color b, float t) { return a + (b - a) * t; }

}  // namespace

void ParticleBurst::Awake() {
  random_.seed(static_cast<unsigned>(engine::Random::Range(1, INT_MAX)));
  const int count = std::max(_count, 1);
  // Enough particles for every burst that can still be in the air.
  int bursts = 1;
  // The factor 1.2 is the longest life Spawn can give. With the default figures, 1.2 * 1.2 / 0.6 =
  // 2.4 rounds up to 3, plus one makes 4 bursts, or 80 particles. A swirl needs just one set,
  // since its particles are respawned in place.
  if (_style != Style::Swirl && _interval > 0)
    bursts = static_cast<int>(std::ceil(_lifeTime * 1.2f / _interval)) + 1;
  const bool ui = gameObject().GetComponent<engine::RectTransform>() != nullptr;
  const bool strips = _style == Style::Confetti;
  const engine::MeshKind mesh = strips ? engine::MeshKind::Quad : engine::MeshKind::Particle;
  engine::Material material;
  material.name = "Particle";
  material.SetColor("_Color", engine::Color(1, 1, 1, 0));

  particles_.resize(static_cast<size_t>(count * bursts));
  for (Particle& p : particles_) {
    engine::GameObject& object = engine::GameObject::Create("Particle", &gameObject(), false);
    p.object = &object;
    if (ui) {
      // A unit rectangle, sized through its scale like a world particle.
      engine::RectTransform::Of(object).sizeDelta = {1, 1};
      auto& image = object.AddComponent<engine::Image>();
      image.raycastTarget = false;
      image.sprite = _sprite;
      image.shape = strips ? engine::ShapeKind::Rect : engine::ShapeKind::Ellipse;
      p.image = &image;
      continue;
    }
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.SetSharedMaterial(material);
    renderer.materials();  // the own instance now, so colouring later never copies
    p.renderer = &renderer;
  }
}

void ParticleBurst::OnEnable() {
  // Taken before following moves the object, so that OnDisable can put it back.
  home_ = transform().localPosition();
  if (engine::GameObject* follow = _follow.get()) {
    // Ride around the middle of what the followed object shows.
    auto renderers = follow->GetComponentsInChildren<engine::MeshRenderer>();
    // Only block meshes count towards the centre; other renderers under the followed object would
    // pull the ring off it.
    glm::vec3 sum(0);
    int n = 0;
    for (auto* r : renderers)
      if (r->mesh == engine::MeshKind::Block) {
        sum += r->transform().position();
        ++n;
      }
    glm::vec3 position = transform().position();
    if (n > 0) {
      const glm::vec3 centre = sum / static_cast<float>(n);
      // Depth stays the effect's own, so centring does not change its place in front of or behind
      // the figure.
      position = glm::vec3(centre.x, centre.y, position.z);
      float reach = 0;
      for (auto* r : renderers)
        if (r->mesh == engine::MeshKind::Block)
          reach = std::max(reach, glm::length(glm::vec2(r->transform().position() - centre)));
      // The ring clears the farthest block centre by 0.8: blocks at x 0 and 4 have their centre at
      // 2 and a reach of 2, so the radius is at least 2.8. It only grows, and a larger value stays
      // for later shows.
      _radius = std::max(_radius, reach + 0.8f);
      transform().SetPosition(position);
    }
    followOffset_ = position - follow->transform().position();
  }

  for (Particle& p : particles_) p.alive = false;
  // Bursts and swirls are motion for its own sake: none while the player asks for less.
  if (GameOptions::ReducedMotion()) return;
  if (_style == Style::Swirl) {
    // A full ring at once, each particle at its own point of its life, so the
    // ring never pulses.
    const int n = static_cast<int>(particles_.size());
    for (int i = 0; i < n; ++i) {
      Particle& p = particles_[static_cast<size_t>(i)];
      Spawn(p, glm::vec3(0), i, PickColor());
      // With 20 particles the first starts at 0.025 of its life and the last at 0.975. Spawn sets
      // the age to 0, so this has to come after it.
      p.age = p.life * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
      Show(p);
    }
    return;
  }
  Burst();
  untilBurst_ = _interval;
}

void ParticleBurst::OnDisable() {
  for (Particle& p : particles_) Kill(p);
  if (_follow.get()) transform().SetLocalPosition(home_);
}

void ParticleBurst::Update() {
  if (GameOptions::ReducedMotion()) {
    for (Particle& p : particles_)
      if (p.alive) Kill(p);
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (engine::GameObject* follow = _follow.get()) transform().SetPosition(follow->transform().position() + followOffset_);
  if (_style != Style::Swirl && _interval > 0) {
    untilBurst_ -= dt;
    if (untilBurst_ <= 0) {
      Burst();
      // Adding the interval, rather than setting it, carries the overrun into the next wait: at
      // 0.6 seconds, a timer at -0.02 becomes 0.58 and the rhythm does not drift.
      untilBurst_ += _interval;
    }
  }
  const int n = static_cast<int>(particles_.size());
  for (int i = 0; i < n; ++i) {
    Particle& p = particles_[static_cast<size_t>(i)];
    if (!p.alive) continue;
    p.age += dt;
    if (p.age >= p.life) {
      if (_style != Style::Swirl) {
        Kill(p);
        continue;
      }
      // The same index gives the replacement the same share of the circle, so the ring stays
      // evenly filled.
      Spawn(p, glm::vec3(0), i, PickColor());
    }
    Step(p, dt);
    Show(p);
  }
}

int ParticleBurst::AliveCount() const {
  return static_cast<int>(std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.alive; }));
}

void ParticleBurst::Burst() {
  const glm::vec3 centre(Rand(-_area.x, _area.x), Rand(-_area.y, _area.y), Rand(-_area.z, _area.z));
  // A firework is one colour with a few sparks of another; confetti is mixed.
  const engine::Color main = PickColor();
  const engine::Color second = PickColor();
  int spawned = 0;
  const int count = std::max(_count, 1);
  for (Particle& p : particles_) {
    if (spawned == count) break;
    // Only free slots are taken. If fewer than the wanted number are free the burst is smaller;
    // the pool does not grow.
    if (p.alive) continue;
    // In a firework every fourth spark, numbers 3, 7, 11 and so on, takes the second colour: 5 of
    // 20.
    engine::Color color = main;
    if (_style == Style::Confetti) color = PickColor();
    else if (spawned % 4 == 3) color = second;
    Spawn(p, centre, spawned, color);
    Show(p);
    ++spawned;
  }
}

void ParticleBurst::Spawn(Particle& p, glm::vec3 centre, int index, engine::Color color) {
  p.alive = true;
  p.age = 0;
  // The upper bound must agree with the 1.2 in Awake, or the pool would be too small for
  // overlapping bursts.
  p.life = _lifeTime * Rand(0.8f, 1.2f);
  p.color = color;
  p.size = _size * Rand(0.7f, 1.2f);
  p.position = centre;
  const int count = std::max(_count, 1);
  switch (_style) {
    case Style::Confetti: {
      // Thrown up in a wide cone, then left to the air.
      const float a = kTau * 0.25f + Rand(-1.0f, 1.0f);
      const float s = _speed * Rand(0.5f, 1.1f);
      p.velocity = glm::vec3(std::cos(a) * s, std::sin(a) * s, 0);
      p.spin = Rand(0, kTau);
      p.spinSpeed = Rand(-9.0f, 9.0f);
      break;
    }
    case Style::Fireworks: {
      // Sparks are spread evenly and then jittered. With 20 they stand about 0.314 radians apart,
      // and two neighbours can close in by 0.3 at most, so no gap in the circle becomes large.
      const float a = kTau * static_cast<float>(index) / static_cast<float>(count) + Rand(-0.15f, 0.15f);
      const float s = _speed * Rand(0.75f, 1.0f);
      p.velocity = glm::vec3(std::cos(a) * s, std::sin(a) * s, 0);
      p.spin = 0;
      p.spinSpeed = 0;
      break;
    }
    case Style::Swirl: {
      p.spin = kTau * static_cast<float>(index) / static_cast<float>(particles_.size()) + Rand(-0.2f, 0.2f);
      // Speed here is in turns per second, so a value of 1 gives about 6.28 radians per second
      // before the variation.
      p.spinSpeed = kTau * _speed * Rand(0.8f, 1.2f);
      // For a swirl this is the whole rise over a lifetime, not a speed: Show multiplies it by the
      // life fraction and Step leaves it alone.
      p.velocity = glm::vec3(0, Rand(0.2f, 0.8f), 0);
      break;
    }
  }
}

void ParticleBurst::Step(Particle& p, float dt) {
  switch (_style) {
    case Style::Confetti:
      p.velocity.y -= _gravity * dt;
      // The exponential makes the drag independent of the frame rate: after one second about a
      // fifth of the speed is left, however many frames it took.
      p.velocity *= std::exp(-kConfettiDrag * dt);
      p.position += p.velocity * dt;
      p.spin += p.spinSpeed * dt;
      break;
    case Style::Fireworks:
      p.velocity.y -= _gravity * dt;
      p.velocity *= std::exp(-kFireworksDrag * dt);
      p.position += p.velocity * dt;
      break;
    case Style::Swirl:
      // Only the angle advances; Show works out the place on the ring from it.
      p.spin += p.spinSpeed * dt;
      break;
  }
}

void ParticleBurst::Show(Particle& p) {
  engine::GameObject* object = p.object.get();
  engine::MeshRenderer* renderer = p.renderer.get();
  engine::Image* image = p.image.get();
  if (!object || (!renderer && !image)) return;
  // A life of zero counts as finished, which also avoids dividing by it.
  const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
  engine::Color color = p.color;
  engine::Transform& tr = object->transform();
  switch (_style) {
    case Style::Confetti: {
      // Opaque for the first three quarters, then a straight fade: at 0.9 of its life the alpha is
      // 0.4.
      color.a = t < 0.75f ? 1.0f : 1.0f - (t - 0.75f) / 0.25f;
      tr.SetLocalPosition(p.position);
      tr.SetLocalEulerAngles(glm::vec3(0, 0, p.spin * 57.29578f));
      // Tumbling: the strip turns its edge to the camera and back.
      const float flip = std::abs(std::cos(p.spin * 0.7f));
      // The width swings between 15% and 100% of the size, so a strip seen edge-on does not
      // vanish.
      tr.SetLocalScale(glm::vec3(p.size * (0.15f + 0.85f * flip), p.size * 0.6f, 1));
      break;
    }
    case Style::Fireworks: {
      // Hot and pale at first, then its own colour, holding before it fades.
      color = Mix(engine::Color(1, 1, 1, 1), p.color, 0.5f + 0.5f * std::min(1.0f, t * 4.0f));
      color.a = t < 0.55f ? 1.0f : 1.0f - (t - 0.55f) / 0.45f;
      const float s = p.size * (1.0f - 0.5f * t);
      tr.SetLocalPosition(p.position);
      tr.SetLocalScale(glm::vec3(s, s, 1));
      break;
    }
    case Style::Swirl: {
      // The ring widens with age, from 1.5 to 2.2 for a radius of 2.
      const float r = _radius * (0.75f + 0.35f * t);
      tr.SetLocalPosition(glm::vec3(std::cos(p.spin) * r, std::sin(p.spin) * r * 0.8f + p.velocity.y * t, 0));
      // Alpha is zero at both ends of the life, which hides the jump when an expired particle is
      // respawned.
      color.a = std::sin(3.14159265f * t);
      const float s = p.size * (0.6f + 0.4f * std::sin(3.14159265f * t));
      tr.SetLocalScale(glm::vec3(s, s, 1));
      break;
    }
  }
  if (renderer) renderer->materials().front().SetColor("_Color", color);
  if (image) image->color = color;
  // Shown last, once place and colour are set, so a reused particle does not appear where its
  // previous life ended.
  if (!object->activeSelf()) object->SetActive(true);
}

void ParticleBurst::Kill(Particle& p) {
  p.alive = false;
  if (engine::GameObject* object = p.object.get(); object && object->activeSelf()) object->SetActive(false);
}

float ParticleBurst::Rand(float lo, float hi) {
  return lo + (hi - lo) * std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
}

engine::Color ParticleBurst::PickColor() {
  const size_t n = _colors.empty() ? std::size(kDefaultColors) : _colors.size();
  // Rounding can bring the random float up to n itself; the minimum keeps the index inside the
  // list.
  const size_t i = std::min(n - 1, static_cast<size_t>(Rand(0, static_cast<float>(n))));
  return _colors.empty() ? kDefaultColors[i] : _colors[i];
}

}  // namespace kelvano
