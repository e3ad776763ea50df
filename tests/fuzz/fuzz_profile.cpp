// The profile file, read the way the game reads it at start: the file and its
// backup through ProfileStorage. The input is the JSON inside the Base64, so
// the fuzzer works on the part with structure; the raw input is also tried as
// a whole file, which covers the Base64 layer.
#include "fuzz/FuzzSupport.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileStorage.h"
#include "util/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  const std::string json = fuzzing::Bytes(data, size);
  fuzzing::MemoryFileSystem fs;
  const std::string path = std::string(fuzzing::kDataFolder) + "/MainProfile.json";
  kelvano::ProfileStorage storage(path);

  fs.files[path] = kelvano::Base64::Encode(json);
  kelvano::ProfileStorage::LoadResult loaded = storage.Load();
  if (loaded.data) {
    // What was accepted must save and read back as the same record.
    storage.Save(*loaded.data);
    kelvano::ProfileStorage::LoadResult again = storage.Load();
    if (!again.data || kelvano::ProfileCodec::ToJsonText(*again.data) != kelvano::ProfileCodec::ToJsonText(*loaded.data))
      __builtin_trap();
  }

  fs.files.clear();
  fs.files[path] = json;
  fs.files[storage.BackupPath()] = kelvano::Base64::Encode(json);
  storage.Load();
  kelvano::ProfileCodec::Decode(json);
  return 0;
}
