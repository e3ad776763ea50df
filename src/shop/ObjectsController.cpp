/*
 * Resolves object identities through the catalogue handed to Init, which is borrowed and must
 * outlive its use here. CreateTempObject turns an entry into a live object through the template
 * the entry names, so RegisterObjectTemplates or another registration has to come first.
 * MoveEndObjects moves the two side containers, not single objects.
 */
#include "shop/ObjectsController.h"

#include "platform/Log.h"
#include "platform/Templates.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace kelvano {

// The quiet test: a missing catalogue and a missing entry both give false, where GetObjectData
// would log an error.
bool ObjectsController::CheckObjectData(TypeObjectEnum typeObject) const {
  return _objectConfig && _objectConfig->Find(typeObject) != nullptr;
}

const ObjectData* ObjectsController::GetObjectData(TypeObjectEnum typeObject) const {
  if (!_objectConfig) {
    engine::Log::Error("ObjectsController: no catalogue was given");
    return nullptr;
  }
  const ObjectData* data = _objectConfig->Find(typeObject);
  if (!data)
    engine::Log::Error("ObjectsController: the catalogue has no object " +
                       std::to_string(static_cast<int>(typeObject)));
  return data;
}

ObjectWorld* ObjectsController::CreateTempObject(TypeObjectEnum typeObject, bool isBot) {
  const ObjectData* data = GetObjectData(typeObject);
  if (!data) return nullptr;
  engine::GameObject* side = isBot ? _contentBotTransform.get() : _contentPlayerTransform.get();
  engine::GameObject* made = engine::Templates::Instantiate(data->ObjectWorld(), side);
  if (!made) return nullptr;
  // Makes the chosen side the parent even when the template's builder placed the object elsewhere.
  if (made->Parent() != side) made->SetParent(side, false);
  auto* object = made->GetComponent<ObjectWorld>();
  if (!object) engine::Log::Error("ObjectsController: template " + data->ObjectWorld() + " has no ObjectWorld");
  return object;
}

void ObjectsController::MoveEndObjects(bool isEndTrade) {
  // The sides move in opposite directions along x: when isEndTrade is true the player's side goes
  // by +2.7 and the bot's by -2.7, and false swaps the signs.
  const float shift = isEndTrade ? 2.7f : -2.7f;
  auto slide = [](engine::Ref<engine::GameObject> side, float by) {
    if (!side) return;
    // The start is read when the delay has run out, not now.
    glm::vec3 from = side->transform().position();
    engine::Tweens::Move(*side, from + glm::vec3(by, 0, 0), 2.5f);
  };
  // The callbacks hold copies of the references, and slide tests them when it runs, so a side that
  // is gone after the delay is skipped.
  engine::Ref<engine::GameObject> player = _contentPlayerTransform, bot = _contentBotTransform;
  engine::Tweens::DelayedCall(_delayEnd, [slide, player, shift] { slide(player, shift); }, false, this);
  engine::Tweens::DelayedCall(_delayEnd, [slide, bot, shift] { slide(bot, -shift); }, false, this);
}

void RegisterObjectTemplates(const ObjectConfig& config) {
  static const engine::Color colors[] = {
      {1.0f, 0.45f, 0.65f, 1},  // Popit
      {0.35f, 0.75f, 1.0f, 1},  // Toy
      {1.0f, 0.82f, 0.3f, 1},   // Other
      {0.55f, 0.9f, 0.45f, 1},  // Technic
  };
  for (const ObjectData& entry : config.ObjectData()) {
    // Repeated calls are harmless, and when two entries share a template name the first one's
    // colour stays.
    if (entry.ObjectWorld().empty() || engine::Templates::Has(entry.ObjectWorld())) continue;
    // The mask keeps the index inside the four colours: a category value of 5 would take entry 1.
    // It works only while the table's length is a power of two.
    const engine::Color color = colors[static_cast<int>(entry.TypeCategory()) & 3];
    engine::Templates::Register(entry.ObjectWorld(), [color](engine::GameObject* parent) -> engine::GameObject& {
      engine::GameObject& o = engine::GameObject::Create("Object", parent, false);
      auto& renderer = o.AddComponent<engine::MeshRenderer>();
      renderer.mesh = engine::MeshKind::Disc;
      engine::Material m;
      m.name = "ObjectToken";
      m.SetColor("_Color", color);
      renderer.SetSharedMaterial(m);
      auto& body = o.AddComponent<engine::Rigidbody>();
      body.isKinematic = true;
      o.AddComponent<ObjectWorld>()._rigidbody = &body;
      // Activated last, once the renderer, the body and the ObjectWorld's pointer to that body are
      // in place.
      o.SetActive(true);
      return o;
    });
  }
}

}  // namespace kelvano
