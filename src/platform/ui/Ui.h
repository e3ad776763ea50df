#pragma once
// The interface layer in one include.
//
//   Canvas           root of an interface tree; 720 x 1280 reference scaled to fit
//   RectTransform    anchors, pivot, anchored position, size delta (+ Transform scale/rotation)
//   CanvasGroup      opacity, blocksRaycasts, interactable for a subtree
//   Image            shape or icon; rounded corners; fill for bars
//   Text, RichText   labels; RichText parses <#rrggbb>, </color>, <link=...> and finds links
//   Button, Toggle   controls with listener lists (UiEvent)
//   Slider           a 0..1 level set by a tap or a sideways drag
//   ScrollRect       a vertical list cut to its window, scrolled by a drag
//   GridLayoutGroup  equal cells for the active children
//   UiLayerImpl      drawing and hit-testing of every canvas (the engine's IUiLayer)
//   TextLayout       the line layout shared by drawing and link hit-testing
//
// Units: canvas units for everything authored; screen points in pixels, y up
// from the bottom-left; the render list in pixels, y down from the top-left.
//
// Building a screen:
//   GameObject& panel = GameObject::Create("Panel", &canvasObject);
//   auto& rt = panel.AddComponent<RectTransform>();
//   rt.sizeDelta = {600, 400};
//   panel.AddComponent<Image>().cornerRadius = 24;
//   GameObject& ok = GameObject::Create("Ok", &panel);
//   RectTransform::Of(ok).anchoredPosition = {0, -120};
//   ok.AddComponent<Image>().color = {0.3f, 0.8f, 0.4f, 1};
//   ok.AddComponent<Button>().onClick.AddListener([] { ... });
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMarkup.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiLayerImpl.h"
