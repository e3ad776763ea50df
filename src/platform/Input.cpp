/*
 * Answers pointer and key queries from the input snapshot in the current RunContext, which
 * SetSnapshot replaces whole. SetSnapshot also renews the flag that BackKeyDown checks together
 * with the list of back key owners. ReportTouches stands apart and works only on the two lists its
 * caller passes in.
 */
#include "platform/Input.h"

#include <algorithm>

#include "platform/RunContext.h"

namespace engine {
namespace {
InputSnapshot& Current() { return RunContext::Current().input; }
bool Has(const std::vector<Key>& keys, Key key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

void ReportTouches(std::vector<Touch>& kept, std::vector<Touch>& out) {
  out.clear();
  std::vector<Touch> next;
  for (Touch t : kept) {
    Touch shown = t;
    // With both flags set, the finger goes out as began only; the kept copy is left with ended
    // alone, so the next call reports the lift and drops it.
    if (t.began && t.ended) {
      shown.ended = false;
      t.began = false;
      next.push_back(t);
    } else if (!t.ended) {
      t.began = false;
      next.push_back(t);
    }
    out.push_back(shown);
  }
  kept = std::move(next);
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && Current().pointerDown; }
bool Input::GetMouseButton(int button) { return button == 0 && Current().pointerHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Current().pointerUp; }
glm::vec2 Input::MousePosition() { return Current().pointer; }
bool Input::GetKeyDown(Key key) { return Has(Current().keysDown, key); }
bool Input::GetKey(Key key) { return Has(Current().keysHeld, key); }
bool Input::OwnBackKeyDown() { return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back); }
bool Input::BackKeyDown() {
  const RunContext& run = RunContext::Current();
  return run.backKeyOwners.empty() && !run.backKeyOwnedThisFrame && OwnBackKeyDown();
}
void Input::TakeBackKey(const void* owner) {
  auto& owners = RunContext::Current().backKeyOwners;
  if (std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.push_back(owner);
  RunContext::Current().backKeyOwnedThisFrame = true;
}
void Input::ReleaseBackKey(const void* owner) { std::erase(RunContext::Current().backKeyOwners, owner); }
const InputSnapshot& Input::Snapshot() { return Current(); }
void Input::StartTextInput() { RunContext::Current().textInput = true; }
void Input::StopTextInput() { RunContext::Current().textInput = false; }
bool Input::TextInputActive() { return RunContext::Current().textInput; }

void Input::SetSnapshot(const InputSnapshot& snapshot) {
  Current() = snapshot;
  RunContext& run = RunContext::Current();
  // Must follow the owners left from the previous frame: if the last one releases the key later in
  // this frame, the list is empty but the flag still hides the press from BackKeyDown until the
  // next snapshot.
  run.backKeyOwnedThisFrame = !run.backKeyOwners.empty();
}

}  // namespace engine
