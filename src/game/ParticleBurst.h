#pragma once
// A burst of small particles that plays for as long as its object is shown:
// confetti that pops up and flutters down, fireworks that burst outward and
// fade, or a swirl that circles its centre (and can ride along with a moving
// object). Particles are child objects made once and reused; a shown effect
// allocates nothing frame to frame. On an interface object (one with a
// RectTransform) the particles are images and every length is in canvas units.
#include <random>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/World.h"

namespace engine {
class Image;
}

namespace kelvano {

class ParticleBurst : public engine::Component {
 public:
  enum class Style { Confetti = 0, Fireworks = 1, Swirl = 2 };

  // Scene data.
  Style _style = Style::Fireworks;
  int _count = 20;                  // particles per burst
  float _interval = 0.6f;           // seconds between bursts while shown; 0: one burst
  float _lifeTime = 1.2f;           // seconds a particle lives (each varies by a fifth)
  float _speed = 5.0f;              // launch speed, squares per second (swirl: turns per second)
  float _gravity = 0;               // squares per second squared, downwards
  float _size = 0.3f;               // particle size in squares
  glm::vec3 _area{0, 0, 0};         // half extents, around the object, where bursts start
  float _radius = 2.0f;             // swirl: the ring's radius
  std::vector<engine::Color> _colors;
  std::string _sprite;              // interface particles: an icon to draw instead of a plain shape
  // Swirl: the object the effect moves with while shown.
  engine::Ref<engine::GameObject> _follow;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Particles alive now (tests and the look check).
  int AliveCount() const;
  int PoolSize() const { return static_cast<int>(particles_.size()); }

 private:
  struct Particle {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<engine::Image> image;
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    engine::Color color{1};
    float age = 0, life = 0;
    float spin = 0, spinSpeed = 0;  // confetti tumble; swirl: angle and angular speed
    float size = 0;
    bool alive = false;
  };

  void Burst();
  void Spawn(Particle& p, glm::vec3 centre, int index, engine::Color color);
  void Step(Particle& p, float dt);
  void Show(Particle& p);
  void Kill(Particle& p);
  float Rand(float lo, float hi);
  engine::Color PickColor();

  std::vector<Particle> particles_;
  std::minstd_rand random_;
  float untilBurst_ = 0;
  glm::vec3 home_{0};          // the object's own local position when shown
  glm::vec3 followOffset_{0};  // from the followed object to this one, when shown
};

}  // namespace kelvano
