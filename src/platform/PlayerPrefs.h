#pragma once
// Stored preferences: a few integers under string keys ("FirstSession",
// "language", "IS_FIRST_MENU", "PrivacyPolicyAccepted"), kept in
// PersistentDataPath()/prefs.json.
//
// Every change is written to disk at once, with the same write-then-rename as
// the profile: the keys change a handful of times in a device's life, and a
// consent or first-run mark must not be lost because the process ended before
// a later flush. Save() is still there for the places that flush explicitly,
// and retries a write that failed.
//
// The file is read on first use and again whenever the data folder changes
// (tests and the --data-dir switch point it elsewhere). A file that cannot be
// read or parsed is moved aside with one error line and the backup, or else an
// empty set, is used. A link there is written through, as the profile is; a
// name that leads to anything but a regular file (a device, a fifo, a folder)
// is refused with one error line, and the values then live in memory only.
#include <string>
#include <vector>

namespace engine {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "prefs.json";

  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static void DeleteKey(const std::string& key);
  // Many keys for the price of one write.
  static void DeleteKeys(const std::vector<std::string>& keys);
  static void DeleteAll();
  // Every stored key that begins with `prefix`, in order.
  static std::vector<std::string> KeysWithPrefix(const std::string& prefix);
  // A change the disk refused is waiting for Save().
  static bool HasUnsavedChanges();
  // The file's name leads to something that is not a regular file.
  static bool IsRefused();
  // Writes whatever is not on disk yet; true when the disk holds the current values.
  static bool Save();
  // Forgets what is in memory and reads the file again.
  static void Reload();
  static std::string FilePath();
};

}  // namespace engine
