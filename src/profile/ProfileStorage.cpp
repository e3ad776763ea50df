#include "profile/ProfileStorage.h"

#include "platform/Application.h"
#include "profile/ProfileCodec.h"

namespace kelvano {

ProfileStorage ProfileStorage::ForProfile(const std::string& profileName) {
  return ProfileStorage(engine::Application::PersistentDataPath() + "/" + profileName + ".json");
}

ProfileStorage::LoadResult ProfileStorage::Load() const {
  LoadResult result;
  result.source = engine::AtomicFile::LoadWithBackup(path_, "Profile file", [&result](const std::string& bytes) {
    ProfileReadResult read = ProfileCodec::Decode(bytes);
    if (!read.data) return read.error;
    result.data = std::move(read.data);
    return std::string();
  });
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
  return engine::AtomicFile::WriteKeepingGoodBackup(path_, ProfileCodec::Encode(data), "Profile file", Refusal);
}

bool ProfileStorage::Delete() const { return engine::AtomicFile::Remove(path_); }

bool ProfileStorage::Exists() const { return engine::FileSystem::Current().Exists(path_); }

}  // namespace kelvano
