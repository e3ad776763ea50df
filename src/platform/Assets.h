#pragma once
// Assets by name from the assets folder. Names are relative paths without the
// folder ("Localization.xml", "levels/hand_ice_cream.json"). A missing asset logs one
// error line naming it and gives an empty result; it never throws.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Assets {
 public:
  // Reads a whole file given its full path; the SDL backend installs its own
  // reader so that the same code reads Android package assets.
  using Reader = std::function<std::optional<std::string>(const std::string& path)>;

  static void SetRoot(std::string root);
  static const std::string& Root();
  static void SetReader(Reader reader);
  // The reader in place until one is set: the whole regular file at `path` on
  // the disk, nothing when it cannot be read. Tools read authored files by
  // path with it too.
  static std::optional<std::string> ReadFile(const std::string& path);

  // Logs "Asset not found: <name>" when missing.
  static std::optional<std::string> ReadText(const std::string& name);
  // The same without the error line, for optional assets.
  static std::optional<std::string> TryReadText(const std::string& name);
  static bool Exists(const std::string& name);
  static std::string PathOf(const std::string& name);

  // The one form in which every loader reports a file it cannot use, so a log
  // is searched for one phrase: Malformed asset "<file>": <what>.
  static std::string MalformedText(std::string_view file, std::string_view what);
  // Writes that line as an error.
  static void ReportMalformed(std::string_view file, std::string_view what);
};

}  // namespace engine
