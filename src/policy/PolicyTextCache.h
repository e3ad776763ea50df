#pragma once
// A copy of the policy's text shipped with the game, read from the resources
// by the name "PolicyTextCache" (JSON with "lastUpdateTime" and "textData").
// The gate shows its own short text and never reads it.
#include <string>

namespace kelvano {

struct PolicyTextCache {
  static constexpr char kResourceName[] = "PolicyTextCache";

  std::string lastUpdateTime;
  std::string textData;

  // The shipped record; empty fields when the resource is absent or malformed
  // (one log line names the problem).
  static PolicyTextCache Load();

  bool HasData() const { return !lastUpdateTime.empty() && !textData.empty(); }
  const std::string& Read() const { return textData; }
  // The resources are read-only in an installed game, so nothing is written.
  void Write(const std::string& text);
};

}  // namespace kelvano
