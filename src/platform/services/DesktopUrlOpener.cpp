#include "platform/services/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace engine {

bool DesktopUrlOpener::Open(const std::string& url) {
  if (!IsWebUrl(url)) {
    Log::Warning("Link not opened: only http and https addresses are opened");
    return false;
  }
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Warning(std::string("Link not opened: xdg-open could not start: ") + std::strerror(error));
    return false;
  }
  // Reap the helper when it ends so it leaves no zombie behind; the game does
  // not wait for the browser.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace engine
