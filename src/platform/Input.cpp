/*
 * Answers pointer and key queries from the one InputSnapshot held by the current RunContext, so
 * the answers change only when that snapshot does.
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

// The snapshot tracks a single pointer, so button 1 or higher reads as false here and in the two
// queries below.
bool Input::GetMouseButtonDown(int button) { return button == 0 && Current().pointerDown; }
bool Input::GetMouseButton(int button) { return button == 0 && Current().pointerHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Current().pointerUp; }
glm::vec2 Input::MousePosition() { return Current().pointer; }
bool Input::GetKeyDown(Key key) { return Has(Current().keysDown, key); }
bool Input::GetKey(Key key) { return Has(Current().keysHeld, key); }
bool Input::BackKeyDown() { return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back); }
const InputSnapshot& Input::Snapshot() { return Current(); }
// Replaces the whole snapshot; down and up flags last until the next write.
void Input::SetSnapshot(const InputSnapshot& snapshot) { Current() = snapshot; }

}  // namespace engine
