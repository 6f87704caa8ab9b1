#pragma once
// The process-wide table of sound clips by name. Scene code registers the
// game's clips once ("upgrade", "hit", …) and hands them to sources; the
// front end looks the same names up to synthesise them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/AudioClip.h"

namespace sph {

class AudioLibrary {
 public:
  // Adds or replaces the clip under its name. A clip without a name, or with
  // a negative or non-finite length, is refused with an error line (nullptr).
  static std::shared_ptr<const AudioClip> Register(AudioClip clip);
  // The clip, or nullptr (no log line: callers decide whether that is an error).
  static std::shared_ptr<const AudioClip> Get(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();  // sorted
  static void Remove(std::string_view name);
  static void Clear();
};

}  // namespace sph
