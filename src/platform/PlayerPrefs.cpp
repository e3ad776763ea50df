/*
 * Keeps integer preferences in the current run's PrefsState and mirrors them to a JSON file. Reads
 * and changes first go through Loaded, which fills the map on first use or when the file path has
 * changed. A change edits the map, then Write stores the whole map again; a failed write leaves
 * dirty set, so the next change or Save tries again.
 */
#include "platform/PlayerPrefs.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/RunContext.h"

namespace engine {
namespace {

PrefsState& RunPrefs() { return RunContext::Current().prefs; }

// Returns an empty string on success, else the reason. Entries gather in a local map first, so
// {"a":1,"b":"x"} fails on "b" and leaves values as they were, without "a".
std::string ParseInto(const std::string& bytes, std::map<std::string, int>& values) {
  std::string problem;
  std::optional<nlohmann::json> doc = ParseJson(bytes, problem);
  if (!doc) return "not JSON: " + problem;
  if (!doc->is_object()) return "not a JSON object";
  std::map<std::string, int> parsed;
  for (auto& [key, value] : doc->items()) {
    std::optional<int> number = JsonInteger<int>(value);
    if (!number) return "\"" + key + "\" is not a 32-bit integer";
    parsed[key] = *number;
  }
  values = std::move(parsed);
  return {};
}

PrefsState& Loaded() {
  PrefsState& s = RunPrefs();
  const std::string path = PlayerPrefs::FilePath();
  if (s.loaded && s.loadedFrom == path) return s;
  // Values of the previous path go, unsaved ones included. ParseInto assigns only on success, so
  // the map stays empty when nothing can be parsed.
  s.values.clear();
  s.dirty = false;
  s.loadedFrom = path;
  s.loaded = true;
  s.refused = false;
  const AtomicFile::LinkTarget target = AtomicFile::FollowLinks(path);
  if (!target.refusal.empty()) {
    s.refused = true;
    Log::Error("Preferences file \"" + path + "\" " + target.refusal +
               ": it is not touched, and preferences are not saved");
    return s;
  }
  AtomicFile::LoadWithBackup(target.path, "Preferences file",
                             [&s](const std::string& bytes) { return ParseInto(bytes, s.values); });
  return s;
}

// True means nothing is left to retry, which includes a refused name: its values stay in memory
// and dirty stays false.
bool Write(PrefsState& s) {
  if (s.refused) return true;
  // Where the links lead now: a name that has come to lead elsewhere than a
  // regular file since the load is refused from then on.
  const AtomicFile::LinkTarget target = AtomicFile::FollowLinks(s.loadedFrom);
  if (!target.refusal.empty()) {
    s.refused = true;
    s.dirty = false;
    Log::Error("Preferences file \"" + s.loadedFrom + "\" " + target.refusal +
               ": it is not touched, and preferences are not saved");
    return true;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : s.values) doc[key] = value;
  // The check parses into a throwaway map, so it cannot overwrite s.values.
  std::map<std::string, int> ignored;
  s.dirty = !AtomicFile::WriteKeepingGoodBackup(
      target.path, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "Preferences file",
      [&ignored](const std::string& bytes) { return ParseInto(bytes, ignored); });
  return !s.dirty;
}

}  // namespace

std::string PlayerPrefs::FilePath() { return Application::PersistentDataPath() + "/" + kFileName; }

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  PrefsState& s = Loaded();
  auto it = s.values.find(key);
  return it == s.values.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  PrefsState& s = Loaded();
  auto it = s.values.find(key);
  // Setting the stored value again costs no write, unless an earlier write failed and is still
  // owed.
  if (it != s.values.end() && it->second == value && !s.dirty) return;
  s.values[key] = value;
  Write(s);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  PrefsState& s = Loaded();
  if (s.values.erase(key) == 0 && !s.dirty) return;
  Write(s);
}

void PlayerPrefs::DeleteKeys(const std::vector<std::string>& keys) {
  PrefsState& s = Loaded();
  std::size_t erased = 0;
  // A key listed twice counts once, since the second erase returns 0.
  for (const std::string& key : keys) erased += s.values.erase(key);
  if (erased == 0 && !s.dirty) return;
  Write(s);
}

std::vector<std::string> PlayerPrefs::KeysWithPrefix(const std::string& prefix) {
  std::vector<std::string> keys;
  const PrefsState& s = Loaded();
  // The map is sorted, so matches sit together: for "a" among "a1", "a2", "b" the loop stops at
  // "b". An empty prefix matches every key.
  for (auto it = s.values.lower_bound(prefix); it != s.values.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it)
    keys.push_back(it->first);
  return keys;
}

// Read without the file-name check of every other call: this one is asked
// every frame and must cost nothing.
bool PlayerPrefs::HasUnsavedChanges() { return RunPrefs().loaded && RunPrefs().dirty; }

bool PlayerPrefs::IsRefused() { return Loaded().refused; }

void PlayerPrefs::DeleteAll() {
  PrefsState& s = Loaded();
  if (s.values.empty() && !s.dirty) return;
  s.values.clear();
  Write(s);
}

bool PlayerPrefs::Save() {
  PrefsState& s = Loaded();
  return s.dirty ? Write(s) : true;
}

void PlayerPrefs::Reload() {
  // Clearing loaded makes Loaded read again even though the path is the same; unsaved changes are
  // lost.
  RunPrefs().loaded = false;
  Loaded();
}

}  // namespace engine
