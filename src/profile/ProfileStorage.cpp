/*
 * Keeps one profile on disk by passing Encode and Decode to the AtomicFile helpers. Load, Save and
 * Delete first go through Usable, which follows the links afresh and records the target that
 * FilePath returns. Load and Save share good_, and a refusal is permanent for the object.
 */
#include "profile/ProfileStorage.h"

#include "platform/Application.h"
#include "platform/Log.h"
#include "profile/ProfileCodec.h"

namespace kelvano {

ProfileStorage ProfileStorage::ForProfile(const std::string& profileName) {
  return ProfileStorage(engine::Application::PersistentDataPath() + "/" + profileName + ".json");
}

const std::string& ProfileStorage::FilePath() const {
  if (!resolved_) Usable();
  return *resolved_;
}

bool ProfileStorage::Usable() const {
  if (refused_) return false;
  // Checked at every use: what the links lead to may change while the game runs.
  engine::AtomicFile::LinkTarget target = engine::AtomicFile::FollowLinks(path_);
  // Stored before the refusal check, so FilePath has a value to return even for a refused name.
  resolved_ = target.path;
  if (target.refusal.empty()) return true;
  refused_ = true;
  good_.reset();
  engine::Log::Error("Profile file \"" + path_ + "\" " + target.refusal +
                     ": it is not touched, and the game plays on without saving");
  return false;
}

bool ProfileStorage::Refused() const { return refused_; }

ProfileStorage::LoadResult ProfileStorage::Load() const {
  LoadResult result;
  if (!Usable()) return result;
  result.source = engine::AtomicFile::LoadWithBackup(
      FilePath(), "Profile file",
      [&result](const std::string& bytes) {
        ProfileReadResult read = ProfileCodec::Decode(bytes);
        // The returned text is the verdict: a reason rejects these bytes, an empty string accepts
        // them.
        if (!read.data) return read.error;
        result.data = std::move(read.data);
        return std::string();
      },
      kMaxBytes, &good_);
  // The lambda may have filled data before the load ended with no source, so the two are brought
  // back into step.
  if (result.source == engine::AtomicFile::Source::None) result.data.reset();
  return result;
}

namespace {
std::string Refusal(const std::string& bytes) {
  ProfileReadResult read = ProfileCodec::Decode(bytes);
  return read.data ? std::string() : read.error;
}
}  // namespace

bool ProfileStorage::Save(const GameData& data) const {
  if (!Usable()) return false;
  return engine::AtomicFile::WriteKeepingGoodBackup(FilePath(), ProfileCodec::Encode(data), "Profile file", Refusal,
                                                    kMaxBytes, &good_);
}

bool ProfileStorage::Delete() const {
  // Forgotten before the check, so the stamp goes even when the name is refused.
  good_.reset();
  if (!Usable()) return false;
  return engine::AtomicFile::Remove(FilePath());
}

bool ProfileStorage::Exists() const { return engine::FileSystem::Current().Exists(FilePath()); }

}  // namespace kelvano
