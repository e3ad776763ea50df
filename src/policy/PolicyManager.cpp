/*
 * Awake tries to pass straight on to the next scene; when it can't, Start fills the policy window
 * and waits for acceptance. Both ways go through TryLoadNextScene, where _passingOn keeps the load
 * to one request.
 */
#include "policy/PolicyManager.h"

#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"

namespace kelvano {

bool PolicyManager::IsPolicyAccepted() {
  // Read once, then kept; an absent key gives 0, so a new player counts as not accepted.
  if (!m_isPolicyAccepted) m_isPolicyAccepted = engine::PlayerPrefs::GetInt(PREFS_KEY, 0) == 1;
  return *m_isPolicyAccepted;
}

void PolicyManager::IsPolicyAccepted(bool accepted) {
  engine::PlayerPrefs::SetInt(PREFS_KEY, accepted ? 1 : 0);
  m_isPolicyAccepted = accepted;
}

bool PolicyManager::TryLoadNextScene() {
  if (!skipPolicy && !IsPolicyAccepted()) return false;
  if (_passingOn) return true;
  engine::Scene* scene = gameObject().scene();
  if (!scene) scene = engine::SceneManager::GetActiveScene();
  if (!scene) return false;
  _passingOn = true;
  // From build index 0 this asks for scene 1, so a scene must follow the gate's.
  engine::SceneManager::LoadScene(scene->buildIndex() + 1);
  return true;
}

const PolicyViewStyle* PolicyManager::ChooseStyle() const {
  for (const PolicyViewStyle& style : styles)
    if (style.typeStyle == typeStyle) return &style;
  return styles.empty() ? nullptr : &styles.front();
}

void PolicyManager::Awake() { TryLoadNextScene(); }

void PolicyManager::Start() {
  // Passing on already: the next scene replaces this one at the end of the
  // frame, so the window would only flash for a frame.
  if (_passingOn) return;
  static const PolicyViewStyle kPlain;
  const PolicyViewStyle* style = ChooseStyle();
  PolicyView* v = view.get();
  if (!v) return;
  v->Init(viewOrientation, style ? *style : kPlain, urlLink, textSource.get());
  v->OnUserAcceptsPolicy = [this] { AcceptPolicy(); };
}

void PolicyManager::AcceptPolicy() {
  // Stored first: without skipPolicy, TryLoadNextScene refuses until acceptance is set.
  IsPolicyAccepted(true);
  TryLoadNextScene();
}

}  // namespace kelvano
