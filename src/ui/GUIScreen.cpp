/*
 * Plays a screen's appear and hide effects. The showed flag changes at once, while tweened effects
 * run on for kEffectTime, and an animated hide switches the object off only at its end. OnShow
 * comes a frame after Show, but OnHide runs inside Hide, before a fade or zoom has finished.
 * EndEffect is reported only for appearing, by a fade with a canvas group or a zoom with a panel.
 * Tween callbacks hold Refs and test them, since a screen may be gone before its effect ends.
 */
#include "ui/GUIScreen.h"

#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "profile/GameOptions.h"
#include "ui/GUIController.h"
#include "ui/ScreenMessageExit.h"

namespace kelvano {
namespace {
constexpr float kEffectTime = 0.2f;

engine::Routine ShowNextFrame(engine::Ref<GUIScreen> screen) {
  co_await engine::NextFrame{};
  if (GUIScreen* s = screen.get()) s->OnShow();
}

// The opacity of the screen's own graphics, for screens without a group.
void SetOwnAlpha(engine::GameObject& o, float a) {
  for (auto* g : o.GetComponents<engine::Graphic>()) g->SetAlpha(a);
}
float OwnAlpha(engine::GameObject& o) {
  auto* g = o.GetComponent<engine::Graphic>();
  // The first graphic speaks for all of them; with none, a fade-out counts down from fully opaque.
  return g ? g->alpha() : 1.0f;
}

// The group that fades a pop-up's panel in place of its zoom, made on first need.
engine::CanvasGroup& PanelFade(engine::GameObject& panel) {
  if (auto* group = panel.GetComponent<engine::CanvasGroup>()) return *group;
  return panel.AddComponent<engine::CanvasGroup>();
}
}  // namespace

void GUIScreen::Show() {
  showed = true;
  // Comes before the coroutine because it switches the object on, so the wait starts on an active
  // screen.
  ApplyEffect(true);
  StartCoroutine(ShowNextFrame(engine::Ref<GUIScreen>(this)));
}

void GUIScreen::Hide() {
  showed = false;
  ApplyEffect(false);
  OnHide();
}

// The false is hideAll: the exit screen opens without hiding those already shown.
void GUIScreen::BackButton() { GUIController::Instance().ShowScreen<ScreenMessageExit>(false); }

void GUIScreen::ApplyEffect(bool isAppear) {
  engine::GameObject& self = gameObject();
  engine::Ref<GUIScreen> me(this);
  // With reduced motion a zoom becomes a fade of the same length in place,
  // reporting its end as the zoom would.
  const EffectType effect = isAppear ? appearEffect : fadeEffect;
  if (effect == EffectType::Scale && GameOptions::ReducedMotion()) {
    FadeInPlace(isAppear);
    return;
  }
  if (isAppear) {
    self.SetActive(true);
    switch (appearEffect) {
      case EffectType::None:
        // An earlier zoom-out may have left the scale at 0, which would keep the screen invisible.
        self.transform().SetLocalScale({1, 1, 1});
        break;
      case EffectType::Alpha:
        if (engine::CanvasGroup* group = canvasGroup.get()) {
          // Undoes the alpha hide below, which switches the panel off.
          if (auto* panel = panelScreenTransform.get()) panel->gameObject().SetActive(true);
          group->alpha = 0;
          engine::Ref<engine::CanvasGroup> g(group);
          engine::Tweens::Float(*group, 0, 1, kEffectTime, [g](float a) {
            if (g) g->alpha = a;
          }).OnComplete([g, me] {
            if (g) g->alpha = 1;
            if (me) me->EndEffect();
          });
        } else {
          SetOwnAlpha(self, 0);
          engine::Ref<engine::GameObject> o(self);
          engine::Tweens::Float(self, 0, 1, kEffectTime, [o](float a) {
            if (o) SetOwnAlpha(*o, a);
          });
        }
        break;
      case EffectType::Scale:
        if (auto* panel = panelScreenTransform.get()) {
          engine::GameObject& p = panel->gameObject();
          // A zoom-out still running on this panel would switch the screen off at its end, even
          // though it is now appearing.
          engine::Tweens::Kill(&p, false);
          p.transform().SetLocalScale({0, 0, 0});
          engine::Ref<engine::GameObject> po(p);
          engine::Tweens::Scale(p, {1, 1, 1}, kEffectTime).OnComplete([po, me] {
            if (po) po->transform().SetLocalScale({1, 1, 1});
            if (me) me->EndEffect();
          });
        } else {
          self.transform().SetLocalScale({0, 0, 0});
          engine::Ref<engine::GameObject> o(self);
          engine::Tweens::Scale(self, {1, 1, 1}, kEffectTime).SetEase(engine::Ease::OutExpo).OnComplete([o] {
            if (o) o->transform().SetLocalScale({1, 1, 1});
          });
        }
        break;
    }
    return;
  }
  switch (fadeEffect) {
    case EffectType::None:
      self.SetActive(false);
      break;
    case EffectType::Alpha:
      if (engine::CanvasGroup* group = canvasGroup.get()) {
        // The panel disappears at once; only the rest of the group fades.
        if (auto* panel = panelScreenTransform.get()) panel->gameObject().SetActive(false);
        engine::Ref<engine::CanvasGroup> g(group);
        engine::Ref<engine::GameObject> o(self);
        engine::Tweens::Float(*group, group->alpha, 0, kEffectTime, [g](float a) {
          if (g) g->alpha = a;
        }).OnComplete([g, o] {
          if (g) g->alpha = 0;
          if (o) o->SetActive(false);
        });
      } else {
        engine::Ref<engine::GameObject> o(self);
        engine::Tweens::Float(self, OwnAlpha(self), 0, kEffectTime, [o](float a) {
          if (o) SetOwnAlpha(*o, a);
        }).OnComplete([o] {
          if (o) o->SetActive(false);
        });
      }
      break;
    case EffectType::Scale:
      if (auto* panel = panelScreenTransform.get()) {
        engine::GameObject& p = panel->gameObject();
        engine::Tweens::Kill(&p, false);
        // The panel shrinks, but it is the whole screen that is switched off afterwards, so the
        // Ref holds the screen's object.
        engine::Ref<engine::GameObject> o(self);
        engine::Tweens::Scale(p, {0, 0, 0}, kEffectTime).OnComplete([o] {
          if (o) o->SetActive(false);
        });
      } else {
        engine::Ref<engine::GameObject> o(self);
        engine::Tweens::Scale(self, {0, 0, 0}, kEffectTime).SetEase(engine::Ease::OutExpo).OnComplete([o] {
          if (o) o->SetActive(false);
        });
      }
      break;
  }
}

void GUIScreen::FadeInPlace(bool isAppear) {
  engine::GameObject& self = gameObject();
  engine::Ref<GUIScreen> me(this);
  engine::Ref<engine::GameObject> o(self);
  auto* panel = panelScreenTransform.get();
  // Fades the same object the zoom would have scaled: the panel if there is one, otherwise the
  // screen itself.
  engine::GameObject& faded = panel ? panel->gameObject() : self;
  engine::Tweens::Kill(&faded, false);
  // A zoom may have been stopped halfway or have ended at 0 before reduced motion was turned on,
  // so full size is restored for the fade to be seen.
  faded.transform().SetLocalScale({1, 1, 1});
  engine::CanvasGroup& group = PanelFade(faded);
  // Zooms are keyed by the object and fades by its group, so stopping both kinds takes two calls.
  engine::Tweens::Kill(&group, false);
  engine::Ref<engine::CanvasGroup> g(&group);
  // Matches the zoom, which reports its end only when it has a panel.
  const bool reports = panel != nullptr;
  if (isAppear) {
    self.SetActive(true);
    self.transform().SetLocalScale({1, 1, 1});
    group.alpha = 0;
    engine::Tweens::Float(group, 0, 1, kEffectTime, [g](float a) {
      if (g) g->alpha = a;
    }).OnComplete([g, me, reports] {
      if (g) g->alpha = 1;
      if (me && reports) me->EndEffect();
    });
    return;
  }
  // Starts from the present opacity, so a hide that interrupts an appear at 0.4 fades from 0.4 to
  // 0 instead of flashing to full first.
  engine::Tweens::Float(group, group.alpha, 0, kEffectTime, [g](float a) {
    if (g) g->alpha = a;
  }).OnComplete([g, o] {
    // Full opacity is put back as the screen goes off, because a later zoom changes only the scale
    // and would otherwise show a transparent panel.
    if (g) g->alpha = 1;
    if (o) o->SetActive(false);
  });
}

}  // namespace kelvano
