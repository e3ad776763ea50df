#pragma once
// The world side of drawing and picking: cameras, renderers with material lists,
// colliders and physics bodies. x right, y up, one board square per unit, the
// camera looking along +z (towards larger z).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/Render.h"

namespace engine {

// A material instance: a name plus named colour properties ("_Color", ...).
// Every drawn frame reads a few colours of every renderer: a material has one
// to three of them, searched in place faster than any tree of strings.
struct Material {
  std::string name;
  std::vector<std::pair<std::string, Color>> colors;

  bool HasColor(std::string_view prop) const { return FindColor(prop) != nullptr; }
  // The colour, or null when the material has no such property.
  const Color* FindColor(std::string_view prop) const;
  Color GetColor(std::string_view prop) const;
  void SetColor(std::string_view prop, Color c);
};

enum class MeshKind : unsigned char {
  Quad,    // flat unit square in the local x-y plane
  Block,   // a figure cell or background block (unit cube seen from the front)
  Bubble,  // a pop-it bubble
  Disc,    // a round flat disc (effects)
  Particle, // a small effect particle, drawn cheaply
  Outline,  // a glowing ring around the unit square
};

class MeshRenderer final : public Component {
 public:
  MeshKind mesh = MeshKind::Block;
  // Extra depth offset so that things on the same plane draw in a fixed order.
  float sortOffset = 0;
  // 0 raised .. 1 flat; the pop-it look reads it.
  float pressed = 0;
  // A bubble's (or a ghost cell's) symbol, drawn on it in an ink that stands
  // out from its colour ("heart", "star", ...; see the backend's shapes);
  // empty draws none.
  std::string symbol;
  // Multiplies the alpha of every colour drawn: a fade without touching the
  // materials.
  float opacity = 1;

  // Assigning shared materials; reading `materials()` gives the renderer's own
  // instances, named "<material> (Instance)", made on first read.
  void SetSharedMaterials(std::vector<Material> materials);
  void SetSharedMaterial(Material material) { SetSharedMaterials({std::move(material)}); }
  const std::vector<Material>& sharedMaterials() const { return materials_; }
  std::vector<Material>& materials();
  // The first material as drawn.
  const Material* material() const { return materials_.empty() ? nullptr : &materials_.front(); }

 private:
  std::vector<Material> materials_;
  bool instanced_ = false;
};

class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 8;  // half the view height in world units
  float fieldOfView = 60;      // vertical, degrees (perspective)
  float nearClip = 0.1f, farClip = 200;
  Color background{0.55f, 0.8f, 0.95f, 1};
  // Where the view's centre appears, as a share of the target from its centre
  // (x right, y up): (0, 0.05) shows the world a twentieth of the target higher.
  // Lets a camera keep its picture clear of a strip along one edge.
  glm::vec2 centreOffset{0, 0};
  // Set from the screen every frame by the engine.
  float aspect = 720.0f / 1280.0f;
  glm::vec2 pixelSize{720, 1280};

  // Takes the size of the target drawn next (the screen, or a capture).
  void SetTarget(glm::vec2 size);

  // The camera that draws the world: the first enabled one tagged main, or the
  // first enabled camera, in the order of the scenes' trees.
  static Camera* main();
  bool isMain = true;

  Camera();
  ~Camera() override;

  // The camera's placement and lens as they are now, with the target size it
  // was last given: the one way between world and screen, in both directions.
  // Taken once, it projects any number of points without reading the
  // camera's transform again.
  class Projection {
   public:
    explicit Projection(const Camera& camera);
    // World point → screen pixels (y up) and view depth.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // Screen pixels (y up) → ray origin and direction in the world.
    void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const;

   private:
    glm::vec3 position_;
    glm::quat rotation_;
    glm::quat toView_;  // the inverse of rotation_
    bool orthographic_;
    float orthographicSize_, aspect_;
    float focal_;         // 1 / tan(half the vertical field of view)
    glm::vec2 offset_;    // the centre offset in view units
    glm::vec2 pixelSize_;
  };
  Projection projection() const { return Projection(*this); }
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const { return projection().WorldToScreenPoint(world); }
  void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
    projection().ScreenPointToRay(screen, origin, direction);
  }
};

// A box in the object's local space; receives pointer events when enabled.
class BoxCollider final : public Component {
 public:
  glm::vec3 center{0, 0, 0};
  glm::vec3 size{1, 1, 1};
  // Distance along the ray, or nothing.
  std::optional<float> Raycast(glm::vec3 origin, glm::vec3 direction) const;
};

// Only the kinematic flag matters here: no physics simulation runs.
class Rigidbody : public Component {
 public:
  bool isKinematic = true;
};

// Builds the world part of a render list from every active renderer, seen
// through the main camera, back to front.
void RenderWorld(RenderList& list);
// The nearest enabled collider under a screen point, or null.
BoxCollider* RaycastWorld(glm::vec2 screen);
// RaycastWorld for each point, in order, looking the colliders up once.
void RaycastWorld(const std::vector<glm::vec2>& screen, std::vector<BoxCollider*>& out);

}  // namespace engine
