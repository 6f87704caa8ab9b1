#include "platform/UrlOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#endif

#include "platform/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace sph {

namespace {

UrlOpener::Handler& CurrentHandler() {
  static UrlOpener::Handler handler;
  return handler;
}

std::string& Last() {
  static std::string last;
  return last;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  const auto starts = [url](std::string_view p) { return url.size() > p.size() && url.substr(0, p.size()) == p; };
  if (!starts("market://") && !starts("https://")) return false;
  // One argument for the handler: no control characters or spaces inside.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    Log::Warning("Open URL refused: only market:// and https:// addresses are opened");
    return false;
  }
  Last() = url;
  if (const Handler& h = CurrentHandler()) h(url);
  else Log::Info("Open URL: " + url);
  return true;
}

void UrlOpener::SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

bool UrlOpener::OpenWithSystem(const std::string& url) {
  if (!IsAllowed(url)) return false;
#ifdef __EMSCRIPTEN__
  // The page opens it (a new tab; a phone hands market:// to its store).
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return true;
#else
  std::string program = "xdg-open", arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("Open URL: xdg-open could not be started");
    return false;
  }
  // Reap it in the background so it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

const std::string& UrlOpener::LastOpened() { return Last(); }

void UrlOpener::ClearLastOpened() { Last().clear(); }

}  // namespace sph
