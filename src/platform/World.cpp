#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"

namespace engine {

Color Material::GetColor(const std::string& prop) const {
  auto it = colors.find(prop);
  return it == colors.end() ? Color(1, 1, 1, 1) : it->second;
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

Camera* Camera::main() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  e->ForEachObject([&](GameObject& o) {
    if (tagged || !o.activeInHierarchy()) return;
    for (auto& c : o.Components())
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) {
        if (!first) first = cam;
        if (cam->isMain && !tagged) tagged = cam;
      }
  });
  return tagged ? tagged : first;
}

void Camera::SetTarget(glm::vec2 size) {
  pixelSize = size;
  aspect = size.y > 0 ? size.x / size.y : 1;
}

glm::mat4 Camera::ViewMatrix() const {
  glm::vec3 pos = transform().position();
  glm::quat rot = transform().rotation();
  return glm::lookAtLH(pos, pos + rot * glm::vec3(0, 0, 1), rot * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::ProjectionMatrix() const {
  glm::mat4 shift = glm::translate(glm::mat4(1), glm::vec3(centreOffset * 2.0f, 0));
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect;
    return shift * glm::orthoLH_ZO(-w, w, -h, h, nearClip, farClip);
  }
  return shift * glm::perspectiveLH_ZO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  glm::vec3 v = glm::inverse(transform().rotation()) * (world - transform().position());
  glm::vec2 ndc;
  if (orthographic) {
    ndc = {v.x / (orthographicSize * aspect), v.y / orthographicSize};
  } else {
    float f = 1.0f / std::tan(glm::radians(fieldOfView) * 0.5f);
    float z = std::max(v.z, 1e-4f);
    ndc = {v.x * f / (aspect * z), v.y * f / z};
  }
  ndc += centreOffset * 2.0f;
  return {(ndc.x * 0.5f + 0.5f) * pixelSize.x, (ndc.y * 0.5f + 0.5f) * pixelSize.y, v.z};
}

void Camera::ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
  glm::vec2 ndc = glm::vec2(screen.x / pixelSize.x * 2 - 1, screen.y / pixelSize.y * 2 - 1) - centreOffset * 2.0f;
  glm::quat rot = transform().rotation();
  glm::vec3 right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0), fwd = rot * glm::vec3(0, 0, 1);
  glm::vec3 pos = transform().position();
  if (orthographic) {
    origin = pos + right * (ndc.x * orthographicSize * aspect) + up * (ndc.y * orthographicSize);
    direction = fwd;
  } else {
    float f = 1.0f / std::tan(glm::radians(fieldOfView) * 0.5f);
    origin = pos;
    direction = glm::normalize(fwd + right * (ndc.x * aspect / f) + up * (ndc.y / f));
  }
}

// --- picking ---------------------------------------------------------------------

std::optional<float> BoxCollider::Raycast(glm::vec3 origin, glm::vec3 direction) const {
  glm::mat4 toWorld = transform().LocalToWorld();
  if (std::abs(glm::determinant(toWorld)) < 1e-12f) return std::nullopt;
  glm::mat4 toLocal = glm::inverse(toWorld);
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
  std::vector<BoxCollider*> colliders;
  e->ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy() || o.IsDestroying()) return;
    for (auto& c : o.Components())
      if (auto* col = dynamic_cast<BoxCollider*>(c.get()); col && col->enabled()) colliders.push_back(col);
  });
  for (size_t i = 0; i < screen.size(); ++i) {
    glm::vec3 origin, dir;
    cam->ScreenPointToRay(screen[i], origin, dir);
    float bestT = 1e30f;
    for (BoxCollider* col : colliders)
      if (auto t = col->Raycast(origin, dir); t && *t < bestT) {
        bestT = *t;
        out[i] = col;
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
    if (item.color.a <= 0) return;
    if (m && m->HasColor("_HColor")) item.highlight = m->GetColor("_HColor");
    if (m && m->HasColor("_SColor")) item.shadow = m->GetColor("_SColor");
    switch (r->mesh) {
      case MeshKind::Quad: item.kind = ShapeKind::Rect; break;
      case MeshKind::Block: item.kind = ShapeKind::Block; break;
      case MeshKind::Bubble: item.kind = ShapeKind::Bubble; break;
      case MeshKind::Disc: item.kind = ShapeKind::Ellipse; break;
      case MeshKind::Particle: item.kind = ShapeKind::Particle; break;
      case MeshKind::Outline: item.kind = ShapeKind::Outline; break;
    }
    item.pressed = r->pressed;
    static const glm::vec3 corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    float minSide = 1e30f;
    for (int i = 0; i < 4; ++i) {
      glm::vec3 s = cam->WorldToScreenPoint(glm::vec3(M * glm::vec4(corners[i], 1)));
      item.quad.p[i] = {s.x, size.y - s.y};
    }
    for (int i = 0; i < 4; ++i) minSide = std::min(minSide, glm::length(item.quad.p[(i + 1) % 4] - item.quad.p[i]));
    item.radius = minSide * 0.18f;
    item.depth = cam->WorldToScreenPoint(glm::vec3(M * glm::vec4(0, 0, 0, 1))).z + r->sortOffset;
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
  std::stable_sort(list.world.begin() + static_cast<long>(first), list.world.end(),
                   [](const ShapeItem& a, const ShapeItem& b) { return a.depth > b.depth; });
}

}  // namespace engine
