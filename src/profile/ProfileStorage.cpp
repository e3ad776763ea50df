/*
 * Joins ProfileCodec to AtomicFile: Load and Save pass the codec in as the judge of whether bytes
 * are a usable profile. The calls share the resolved path and the stamp `good_`, both mutable
 * because const methods update them.
 */
#include "profile/ProfileStorage.h"

#include "platform/Application.h"
#include "profile/ProfileCodec.h"

namespace kelvano {

ProfileStorage ProfileStorage::ForProfile(const std::string& profileName) {
  return ProfileStorage(engine::Application::PersistentDataPath() + "/" + profileName + ".json");
}

const std::string& ProfileStorage::FilePath() const {
  if (!resolved_) resolved_ = engine::AtomicFile::ResolveLinks(path_);
  return *resolved_;
}

ProfileStorage::LoadResult ProfileStorage::Load() const {
  LoadResult result;
  result.source = engine::AtomicFile::LoadWithBackup(
      FilePath(), "Profile file",
      [&result](const std::string& bytes) {
        ProfileReadResult read = ProfileCodec::Decode(bytes);
        // A non-empty string rejects these bytes, an empty one accepts them.
        if (!read.data) return read.error;
        result.data = std::move(read.data);
        return std::string();
      },
      kMaxBytes, &good_);
  // Drops a profile the callback may have stored when the load as a whole gives no source.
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
  return engine::AtomicFile::WriteKeepingGoodBackup(FilePath(), ProfileCodec::Encode(data), "Profile file", Refusal,
                                                    kMaxBytes, &good_);
}

bool ProfileStorage::Delete() const {
  // The stamp vouches for a file that is about to go, so it must not outlive it.
  good_.reset();
  return engine::AtomicFile::Remove(FilePath());
}

bool ProfileStorage::Exists() const { return engine::FileSystem::Current().Exists(FilePath()); }

}  // namespace kelvano
