// The stored preferences file, read at first use; then one change is written
// back, as the first run's mark is.
#include "fuzz/FuzzSupport.h"
#include "platform/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  fuzzing::MemoryFileSystem fs;
  fs.files[engine::PlayerPrefs::FilePath()] = fuzzing::Bytes(data, size);
  engine::PlayerPrefs::Reload();
  engine::PlayerPrefs::GetInt("FirstSession");
  engine::PlayerPrefs::GetInt("language", 1);
  engine::PlayerPrefs::SetInt("IS_FIRST_MENU", engine::PlayerPrefs::GetInt("IS_FIRST_MENU") + 1);
  engine::PlayerPrefs::Reload();
  return 0;
}
