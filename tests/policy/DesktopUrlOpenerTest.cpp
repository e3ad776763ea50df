// The desktop opener hands the address to xdg-open as one argument, with no
// shell in between, and refuses every address that is not http or https. A
// stand-in xdg-open on PATH records what it was given.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/services/DesktopUrlOpener.h"
#include "support/TestWorld.h"

namespace {

class DesktopUrlOpenerTest : public ::testing::Test {
 protected:
  DesktopUrlOpenerTest() {
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    const std::string script = dir.File("xdg-open");
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << dir.File("args.part")
                          << "\"\nmv \"" << dir.File("args.part") << "\" \"" << dir.File("args") << "\"\n";
    ::chmod(script.c_str(), 0755);
    ::setenv("PATH", (dir.path() + ":" + oldPath_).c_str(), 1);
  }
  ~DesktopUrlOpenerTest() override { ::setenv("PATH", oldPath_.c_str(), 1); }

  // What the stand-in received, once it has run (argument count, then the
  // first argument); "" when it never ran.
  std::string Received() {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(dir.File("args"));
      if (in) {
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }

  testing_support::TempDir dir;
  engine::LogCapture log;
  engine::DesktopUrlOpener opener;

 private:
  std::string oldPath_;
};

TEST_F(DesktopUrlOpenerTest, AWebAddressReachesXdgOpenAsOneArgumentUntouchedByAShell) {
  const std::string marker = dir.File("pwned");
  const std::string url = "https://example.com/a;touch${IFS}" + marker + "&b=$(touch${IFS}" + marker + ")|x`id`";
  ASSERT_TRUE(engine::IsWebUrl(url));
  EXPECT_TRUE(opener.Open(url));
  EXPECT_EQ(Received(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(DesktopUrlOpenerTest, AnythingButHttpAndHttpsIsRefusedWithAWarning) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "ftp://example.com/",
                          " https://example.com", "-https://example.com", "https://", ""}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(opener.Open(url));
  }
  int warnings = 0;
  for (const engine::LogLine& line : log.Lines())
    if (line.level == engine::LogLevel::Warning) ++warnings;
  EXPECT_EQ(warnings, 8);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(dir.File("args"))) << "xdg-open never ran";
}

}  // namespace
