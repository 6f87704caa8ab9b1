#pragma once
// Opens an address with the system, as a phone opens a store page. Only
// "market://" and "https://" addresses are accepted; anything else is
// refused and logged. An accepted address goes to the handler: by default
// it is only written to the log (headless runs and tests never start a
// browser); the desktop host installs OpenWithSystem. The last accepted
// address is kept for tests.
#include <functional>
#include <string>
#include <string_view>

namespace sph {

class UrlOpener {
 public:
  using Handler = std::function<void(const std::string& url)>;

  static bool IsAllowed(std::string_view url);
  // False when the address is refused.
  static bool Open(const std::string& url);
  // nullptr: back to logging only.
  static void SetHandler(Handler handler);
  // Runs xdg-open with the address as its one argument, without a shell, and
  // does not wait for it. False when it could not be started.
  static bool OpenWithSystem(const std::string& url);

  static const std::string& LastOpened();
  static void ClearLastOpened();
};

}  // namespace sph
