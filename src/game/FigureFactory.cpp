#include "game/FigureFactory.h"

#include <algorithm>
#include <string>

#include "game/Boards.h"
#include "game/BubbleItem.h"
#include "game/BubbleItemPart.h"
#include "game/BubblePressLook.h"
#include "game/BubbleSymbolLook.h"
#include "game/ColourSymbols.h"
#include "game/FallingCopyLook.h"
#include "game/FigureObject.h"
#include "game/GhostLook.h"
#include "game/ModelLevel.h"
#include "game/PartFigure.h"
#include "profile/GameOptions.h"

namespace kelvano {
namespace {

// Ghosts draw behind the copies on the same plane; the background behind both.
constexpr float kGhostSortOffset = 0.1f;
constexpr float kGlowSortOffset = 0.05f;
constexpr float kGlowMinContrast = 3.0f;
constexpr float kBackgroundSortOffset = 1.0f;
// A side sits on the face of its cell: the back side on the face towards the
// camera, the forward side on the far face, seen once the toy has turned over.
// The toy is a thin sheet, drawn as one tile per cell: a side stands off the
// tile only by a hair, so it stays on its tile at every angle of the turn, and
// the far face still sorts behind the tile that hides it.
constexpr float kSideDepth = 0.02f;

engine::Material Tinted(const engine::Material& material, engine::Color color) {
  engine::Material m = material;
  m.SetColor("_Color", color);
  return m;
}

// One side of a bubble. The flattened look squashes along the face normal, as
// a real bubble does, so its picture keeps its size and shows the press through
// the renderer's `pressed` value.
BubbleItemPart& BuildSide(const std::string& name, engine::GameObject& bubble, float depth, bool facesAway,
                          const FigureStyle& style) {
  engine::GameObject& side = engine::GameObject::Create(name, &bubble);
  side.transform().SetLocalPosition(glm::vec3(0, 0, depth));
  if (facesAway) side.transform().SetLocalEulerAngles(glm::vec3(0, 180, 0));
  side.transform().SetLocalScale(glm::vec3(style._bubbleScale, style._bubbleScale, 1));

  auto& part = side.AddComponent<BubbleItemPart>();
  auto& collider = side.AddComponent<engine::BoxCollider>();
  // Cover the whole cell, so a sliding finger never falls between two bubbles.
  const float cover = style._bubbleScale > 0 ? 1.0f / style._bubbleScale : 1.0f;
  collider.size = glm::vec3(cover, cover, 0.2f);
  part._collider = engine::Ref<engine::BoxCollider>(&collider);

  engine::GameObject& off = engine::GameObject::Create("Off", &side);
  off.transform().SetLocalEulerAngles(glm::vec3(90, 0, 0));
  engine::GameObject& offMesh = engine::GameObject::Create("Mesh", &off);
  offMesh.transform().SetLocalRotation(glm::inverse(off.transform().localRotation()));
  auto& offRenderer = offMesh.AddComponent<engine::MeshRenderer>();
  offRenderer.mesh = engine::MeshKind::Bubble;
  offRenderer.pressed = 1;
  offRenderer.SetSharedMaterial(style._bubbleMaterial);
  auto& press = off.AddComponent<BubblePressLook>();
  press._meshRenderer = engine::Ref<engine::MeshRenderer>(&offRenderer);
  press._flatScaleY = part._sizeScalePopitY;

  engine::GameObject& on = engine::GameObject::Create("On", &side);
  auto& onRenderer = on.AddComponent<engine::MeshRenderer>();
  onRenderer.mesh = engine::MeshKind::Bubble;
  onRenderer.SetSharedMaterial(style._bubbleMaterial);

  part._bubbleOffTransform = engine::Ref<engine::GameObject>(&off);
  part._bubbleOnTransform = engine::Ref<engine::GameObject>(&on);
  part._offMeshItemBubble = {engine::Ref<engine::MeshRenderer>(&offRenderer), style._bubbleMaterial};
  part._onMeshItemBubble = {engine::Ref<engine::MeshRenderer>(&onRenderer), style._bubbleMaterial};
  return part;
}

// The outline a ghost cell shows while the copy above lines up with it: drawn
// over the ghost, under the copies, and hidden until then.
engine::MeshRenderer& BuildGlow(engine::GameObject& cell, engine::Color color) {
  engine::GameObject& glow = engine::GameObject::Create("Glow", &cell);
  auto& renderer = glow.AddComponent<engine::MeshRenderer>();
  renderer.mesh = engine::MeshKind::Outline;
  renderer.sortOffset = kGlowSortOffset;
  renderer.SetSharedMaterial(engine::Material{"GhostGlow", {{"_Color", color}}});
  glow.SetActive(false);
  return renderer;
}

// The figure's own hue, strong enough to read on the board at a glance.
engine::Color GlowColor(engine::Color figure, const FigureStyle& style) {
  figure.a = 1;
  if (style._ghostBackColor.a <= 0) return figure;
  return kelvano::GlowColor(figure, style._ghostBackColor, kGlowMinContrast);
}

}  // namespace

engine::Material MakeMaterial(const MaterialLook& look) {
  engine::Material m;
  m.name = look._name;
  m.SetColor("_Color", look._Color);
  return m;
}

FigureStyle MakeFigureStyle(const PlaySceneData& scene) {
  FigureStyle style;
  if (!scene._secondMaterial._name.empty()) style._secondMaterial = MakeMaterial(scene._secondMaterial);
  style._boardColors = {scene._blockOne._Color, scene._blockTwo._Color};
  for (const std::string& clip : scene._buttonsClickAudioClip)
    if (!clip.empty()) style._buttonsClickAudioClip.push_back(engine::AudioClip{clip});
  return style;
}

FigureObject& BuildFigure(const FigureData& data, const FigureStyle& style, engine::GameObject* parent) {
  engine::GameObject& root =
      engine::GameObject::Create("Figure" + std::string(ToString(data._typeFigure)), parent, false);
  auto& figure = root.AddComponent<FigureObject>();
  auto& body = root.AddComponent<engine::Rigidbody>();
  body.isKinematic = true;
  figure._rigidbody = engine::Ref<engine::Rigidbody>(&body);
  figure._typeFigure = data._typeFigure;
  figure._default = data._default;
  figure._offsetPositionsList = data._offsetPositionsList;
  figure._bubbleItem._onPopitColor = data._bubbleItem._onPopitColor;
  figure._bubbleItem._offPopitColor = data._bubbleItem._offPopitColor;
  if (style._bubbleSkin) style._bubbleSkin(figure._bubbleItem._onPopitColor, figure._bubbleItem._offPopitColor);

  const engine::Material cellMaterial = Tinted(style._cellMaterial, data._bubbleItem._onPopitColor.BaseColor());
  // Keyed by the authored colour, not the skin's: a colour keeps its symbol in every skin.
  auto& symbols = root.AddComponent<BubbleSymbolLook>();
  symbols._symbol = ColourSymbols::Shipped().SymbolFor(glm::vec3(data._bubbleItem._onPopitColor.BaseColor()));
  for (size_t i = 0; i < data._partFigures.size(); ++i) {
    engine::GameObject& cellObject = engine::GameObject::Create("Cell" + std::to_string(i), &root);
    cellObject.transform().SetLocalPosition(data._partFigures[i]);
    auto& renderer = cellObject.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::MeshKind::Block;
    renderer.SetSharedMaterial(cellMaterial);
    auto& cell = cellObject.AddComponent<PartFigure>();
    cell._meshRenderer = engine::Ref<engine::MeshRenderer>(&renderer);
    cell._secondMaterial = style._secondMaterial;
    figure._partFigures.emplace_back(&cell);

    // The bubble rides on its cell, so it follows the cell through every rotation.
    engine::GameObject& bubbleObject = engine::GameObject::Create("Bubble", &cellObject);
    auto& bubble = bubbleObject.AddComponent<BubbleItem>();
    bubble._buttonsClickAudioClip = style._buttonsClickAudioClip;
    bubble._backBubbleItemItem = engine::Ref<BubbleItemPart>(&BuildSide("Back", bubbleObject, -kSideDepth, false, style));
    bubble._forwardBubbleItemItem =
        engine::Ref<BubbleItemPart>(&BuildSide("Forward", bubbleObject, kSideDepth, true, style));
    figure._bubbleItem._bubblesItem.emplace_back(&bubble);
    for (BubbleItemPart* side : {bubble._backBubbleItemItem.get(), bubble._forwardBubbleItemItem.get()})
      for (const auto* look : {&side->_onMeshItemBubble, &side->_offMeshItemBubble})
        if (look->_meshRenderer) symbols._renderers.push_back(look->_meshRenderer);
  }

  root.transform().SetPosition(data._position);
  figure._template = [data, style](engine::GameObject* copyParent) -> engine::GameObject& {
    return BuildFigure(data, style, copyParent).gameObject();
  };
  root.SetActive(true);
  return figure;
}

ModelLevel& BuildModelLevel(const ModelLevelData& data, const FigureStyle& style, engine::GameObject* parent) {
  engine::GameObject& root = engine::GameObject::Create("ModelLevel", parent, false);
  auto& model = root.AddComponent<ModelLevel>();
  auto& look = root.AddComponent<FallingCopyLook>();
  look._modelLevel = engine::Ref<ModelLevel>(&model);
  for (const FigureData& figureData : data._baseFigures) {
    FigureObject& figure = BuildFigure(figureData, style, &root);
    auto* symbols = figure.gameObject().GetComponent<BubbleSymbolLook>();
    const engine::Color glowColor = GlowColor(figureData._bubbleItem._onPopitColor.BaseColor(), style);
    auto& glows = look._glows.emplace_back();
    for (const auto& cell : figure.PartFigures()) {
      if (!cell) continue;
      cell->_backColor = style._ghostBackColor;
      if (cell->_meshRenderer) cell->_meshRenderer->sortOffset = kGhostSortOffset;
      if (symbols && cell->_meshRenderer) symbols->_ghostCells.push_back(cell->_meshRenderer);
      glows.emplace_back(&BuildGlow(cell->gameObject(), glowColor));
    }
    if (symbols) symbols->Apply(GameOptions::ColourSymbols());
    model._baseFigures.emplace_back(&figure);
  }
  root.SetActive(true);
  return model;
}

engine::Templates::Factory BlockTemplate(const MaterialLook& look) {
  const engine::Material material = MakeMaterial(look);
  return [material](engine::GameObject* parent) -> engine::GameObject& {
    engine::GameObject& block = engine::GameObject::Create("Block", parent);
    auto& renderer = block.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::MeshKind::Block;
    renderer.sortOffset = kBackgroundSortOffset;
    renderer.SetSharedMaterial(material);
    return block;
  };
}

Boards& BuildBoards(const PlaySceneData& scene, engine::GameObject* parent) {
  engine::GameObject& root = engine::GameObject::Create("Boards", parent, false);
  auto& boards = root.AddComponent<Boards>();
  for (size_t i = 0; i < scene._blocks.size(); ++i) {
    engine::GameObject& placeholder = engine::GameObject::Create("Place" + std::to_string(i), &root);
    placeholder.transform().SetPosition(scene._blocks[i]);
    boards._blocks.emplace_back(&placeholder);
  }
  boards._blockOne = BlockTemplate(scene._blockOne);
  boards._blockTwo = BlockTemplate(scene._blockTwo);
  root.SetActive(true);
  return boards;
}

}  // namespace kelvano
