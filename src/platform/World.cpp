#include "platform/World.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace engine {

const Color* Material::FindColor(std::string_view prop) const {
  for (const auto& [key, color] : colors)
    if (key == prop) return &color;
  return nullptr;
}

Color Material::GetColor(std::string_view prop) const {
  const Color* c = FindColor(prop);
  return c ? *c : Color(1, 1, 1, 1);
}

void Material::SetColor(std::string_view prop, Color c) {
  for (auto& [key, color] : colors)
    if (key == prop) {
      color = c;
      return;
    }
  colors.emplace_back(std::string(prop), c);
}

void MeshRenderer::SetSharedMaterials(std::vector<Material> materials) {
  materials_ = std::move(materials);
  instanced_ = false;
}

std::vector<Material>& MeshRenderer::materials() {
  if (!instanced_) {
    static const std::string suffix = " (Instance)";
    for (auto& m : materials_)
      if (m.name.find(suffix) == std::string::npos) m.name += suffix;
    instanced_ = true;
  }
  return materials_;
}

// --- camera ----------------------------------------------------------------------

namespace {

// Every camera there is. The main camera is asked for several times a frame
// (drawing, picking, the bot), and a walk of the whole scene for the one or
// two cameras in it cost more than the drawing's own walk.
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// Where a component comes in a walk of the scenes' trees (persistent scene
// first, each object before its children, its components in order), as a key
// that sorts in that order; empty when it is in neither scene's tree.
std::vector<int> TreeOrder(const Component& c, const Scene* persistent, const Scene* active) {
  const GameObject& o = c.gameObject();
  const auto& components = o.Components();
  int index = 0;
  while (index < static_cast<int>(components.size()) && components[static_cast<size_t>(index)].get() != &c) ++index;
  // Read backwards: the component, a mark that sorts before every child, then
  // the sibling indices up to the root, then the scene.
  std::vector<int> key{index, -1};
  const GameObject* at = &o;
  for (; at->Parent(); at = at->Parent()) key.push_back(at->SiblingIndex());
  const Scene* scene = at->scene();
  if (scene != persistent && scene != active) return {};
  const int root = at->SiblingIndex();
  if (root < 0) return {};
  key.push_back(root);
  key.push_back(scene == persistent ? 0 : 1);
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

Camera::Camera() { LiveCameras().push_back(this); }

Camera::~Camera() {
  auto& cameras = LiveCameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::main() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  std::vector<int> firstAt, taggedAt;
  for (Camera* cam : LiveCameras()) {
    if (!cam->enabled() || !cam->gameObject().activeInHierarchy()) continue;
    std::vector<int> at = TreeOrder(*cam, &e->PersistentScene(), &e->ActiveScene());
    if (at.empty()) continue;
    if (!first || at < firstAt) {
      first = cam;
      firstAt = at;
    }
    if (cam->isMain && (!tagged || at < taggedAt)) {
      tagged = cam;
      taggedAt = std::move(at);
    }
  }
  return tagged ? tagged : first;
}

void Camera::SetTarget(glm::vec2 size) {
  pixelSize = size;
  aspect = size.y > 0 ? size.x / size.y : 1;
}

Camera::Projection::Projection(const Camera& camera)
    : position_(camera.transform().position()),
      rotation_(camera.transform().rotation()),
      toView_(glm::inverse(rotation_)),
      orthographic_(camera.orthographic),
      orthographicSize_(camera.orthographicSize),
      aspect_(camera.aspect),
      focal_(camera.orthographic ? 0.0f : 1.0f / std::tan(glm::radians(camera.fieldOfView) * 0.5f)),
      offset_(camera.centreOffset * 2.0f),
      pixelSize_(camera.pixelSize) {}

glm::vec3 Camera::Projection::WorldToScreenPoint(glm::vec3 world) const {
  glm::vec3 v = toView_ * (world - position_);
  glm::vec2 ndc;
  if (orthographic_) {
    ndc = {v.x / (orthographicSize_ * aspect_), v.y / orthographicSize_};
  } else {
    float z = std::max(v.z, 1e-4f);
    ndc = {v.x * focal_ / (aspect_ * z), v.y * focal_ / z};
  }
  ndc += offset_;
  return {(ndc.x * 0.5f + 0.5f) * pixelSize_.x, (ndc.y * 0.5f + 0.5f) * pixelSize_.y, v.z};
}

void Camera::Projection::ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
  glm::vec2 ndc = glm::vec2(screen.x / pixelSize_.x * 2 - 1, screen.y / pixelSize_.y * 2 - 1) - offset_;
  glm::vec3 right = rotation_ * glm::vec3(1, 0, 0), up = rotation_ * glm::vec3(0, 1, 0), fwd = rotation_ * glm::vec3(0, 0, 1);
  if (orthographic_) {
    origin = position_ + right * (ndc.x * orthographicSize_ * aspect_) + up * (ndc.y * orthographicSize_);
    direction = fwd;
  } else {
    origin = position_;
    direction = glm::normalize(fwd + right * (ndc.x * aspect_ / focal_) + up * (ndc.y / focal_));
  }
}

// --- picking ---------------------------------------------------------------------

namespace {

// A box (local centre and size) placed by its matrices, hit by a world ray:
// the distance along the ray, or nothing.
std::optional<float> RayHitsBox(const glm::mat4& toWorld, const glm::mat4& toLocal, glm::vec3 center, glm::vec3 size,
                                glm::vec3 origin, glm::vec3 direction) {
  glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1));
  glm::vec3 d = glm::vec3(toLocal * glm::vec4(direction, 0));
  glm::vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  float tmin = -1e30f, tmax = 1e30f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-9f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
      continue;
    }
    float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  if (tmax < 0) return std::nullopt;
  glm::vec3 hitLocal = o + d * std::max(tmin, 0.0f);
  glm::vec3 hitWorld = glm::vec3(toWorld * glm::vec4(hitLocal, 1));
  return glm::dot(hitWorld - origin, direction);
}

// A collapsed box (a zero scale somewhere above it) can be hit by no ray.
bool Invertible(const glm::mat4& m) { return !(std::abs(glm::determinant(m)) < 1e-12f); }

}  // namespace

std::optional<float> BoxCollider::Raycast(glm::vec3 origin, glm::vec3 direction) const {
  glm::mat4 toWorld = transform().LocalToWorld();
  if (!Invertible(toWorld)) return std::nullopt;
  return RayHitsBox(toWorld, glm::inverse(toWorld), center, size, origin, direction);
}

BoxCollider* RaycastWorld(glm::vec2 screen) {
  std::vector<BoxCollider*> hits;
  RaycastWorld(std::vector<glm::vec2>{screen}, hits);
  return hits.empty() ? nullptr : hits.front();
}

void RaycastWorld(const std::vector<glm::vec2>& screen, std::vector<BoxCollider*>& out) {
  out.assign(screen.size(), nullptr);
  Camera* cam = Camera::main();
  Engine* e = Engine::Current();
  if (!cam || !e) return;
  cam->SetTarget(e->ScreenSize());
  const Camera::Projection view = cam->projection();
  // Each box placed once for all the points: a finger's path tests every box
  // against several points a frame.
  struct Box {
    BoxCollider* collider;
    glm::mat4 toWorld, toLocal;
  };
  std::vector<Box> boxes;
  auto collect = [&](auto& self, GameObject& o) -> void {
    // Nothing under an inactive object is active in the hierarchy.
    if (!o.activeSelf()) return;
    if (!o.IsDestroying())
      for (auto& c : o.Components())
        if (auto* col = GameObject::As<BoxCollider>(c.get()); col && col->enabled()) {
          glm::mat4 toWorld = col->transform().LocalToWorld();
          if (Invertible(toWorld)) boxes.push_back({col, toWorld, glm::inverse(toWorld)});
        }
    for (size_t i = 0; i < o.Children().size(); ++i) self(self, *o.Children()[i]);
  };
  for (Scene* scene : {&e->PersistentScene(), &e->ActiveScene()})
    for (size_t i = 0; i < scene->Roots().size(); ++i) collect(collect, *scene->Roots()[i]);
  for (size_t i = 0; i < screen.size(); ++i) {
    glm::vec3 origin, dir;
    view.ScreenPointToRay(screen[i], origin, dir);
    float bestT = 1e30f;
    for (const Box& box : boxes)
      if (auto t = RayHitsBox(box.toWorld, box.toLocal, box.collider->center, box.collider->size, origin, dir);
          t && *t < bestT) {
        bestT = *t;
        out[i] = box.collider;
      }
  }
}

// --- drawing ---------------------------------------------------------------------

void RenderWorld(RenderList& list) {
  Camera* cam = Camera::main();
  Engine* e = Engine::Current();
  if (!cam || !e) return;
  list.clear = cam->background;
  glm::vec2 size(list.size);
  cam->SetTarget(size);
  const Camera::Projection view = cam->projection();
  size_t first = list.world.size();
  // One walk down the tree, each object's world matrix made from its parent's:
  // asking every object for its own LocalToWorld redid the whole chain of
  // parents for each of the board's thousand pieces, and that chain was most
  // of a play frame on a phone. An inactive object hides its whole subtree.
  auto draw = [&](GameObject& o, const glm::mat4& M) {
    auto* r = o.GetComponent<MeshRenderer>();
    if (!r || !r->enabled()) return;
    const Material* m = r->material();
    ShapeItem item;
    item.color = m ? m->GetColor("_Color") : Color(1, 1, 1, 1);
    item.color.a *= r->opacity;
    if (item.color.a <= 0) return;
    if (m)
      if (const Color* c = m->FindColor("_HColor")) item.highlight = *c;
    if (m)
      if (const Color* c = m->FindColor("_SColor")) item.shadow = *c;
    item.highlight.a *= r->opacity;
    item.shadow.a *= r->opacity;
    switch (r->mesh) {
      case MeshKind::Quad: item.kind = ShapeKind::Rect; break;
      case MeshKind::Block: item.kind = ShapeKind::Block; break;
      case MeshKind::Bubble: item.kind = ShapeKind::Bubble; break;
      case MeshKind::Disc: item.kind = ShapeKind::Ellipse; break;
      case MeshKind::Particle: item.kind = ShapeKind::Particle; break;
      case MeshKind::Outline: item.kind = ShapeKind::Outline; break;
    }
    item.pressed = r->pressed;
    if ((r->mesh == MeshKind::Bubble || r->mesh == MeshKind::Block) && !r->symbol.empty()) item.icon = r->symbol;
    static const glm::vec3 corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    float minSide = 1e30f;
    for (int i = 0; i < 4; ++i) {
      glm::vec3 s = view.WorldToScreenPoint(glm::vec3(M * glm::vec4(corners[i], 1)));
      item.quad.p[i] = {s.x, size.y - s.y};
    }
    for (int i = 0; i < 4; ++i) minSide = std::min(minSide, glm::length(item.quad.p[(i + 1) % 4] - item.quad.p[i]));
    item.radius = minSide * 0.18f;
    item.depth = view.WorldToScreenPoint(glm::vec3(M * glm::vec4(0, 0, 0, 1))).z + r->sortOffset;
    list.world.push_back(std::move(item));
  };
  auto walk = [&](auto& self, GameObject& o, const glm::mat4* parentWorld) -> void {
    if (!o.activeSelf()) return;
    const glm::mat4 M = parentWorld ? *parentWorld * o.transform().LocalMatrix() : o.transform().LocalMatrix();
    draw(o, M);
    for (size_t i = 0; i < o.Children().size(); ++i) self(self, *o.Children()[i], &M);
  };
  for (Scene* scene : {&e->PersistentScene(), &e->ActiveScene()})
    for (size_t i = 0; i < scene->Roots().size(); ++i) walk(walk, *scene->Roots()[i], nullptr);
  // Back to front, equal depths in tree order. The depths are sorted, not the
  // items: an item is many times the size of its depth.
  struct Key {
    float depth;
    unsigned index;
  };
  std::vector<Key> order;
  order.reserve(list.world.size() - first);
  for (size_t i = first; i < list.world.size(); ++i) order.push_back({list.world[i].depth, static_cast<unsigned>(i)});
  std::stable_sort(order.begin(), order.end(), [](const Key& a, const Key& b) { return a.depth > b.depth; });
  // Each item moved once into its place, cycle by cycle.
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i].index == first + i) continue;
    ShapeItem held = std::move(list.world[first + i]);
    size_t at = i;
    while (order[at].index != first + i) {
      const size_t from = order[at].index - first;
      list.world[first + at] = std::move(list.world[first + from]);
      order[at].index = static_cast<unsigned>(first + at);
      at = from;
    }
    list.world[first + at] = std::move(held);
    order[at].index = static_cast<unsigned>(first + at);
  }
}

}  // namespace engine
