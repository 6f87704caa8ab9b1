/*
 * Keeps shared, immutable clips in one sorted map that all the static methods reach through
 * Table(). Replacing or removing a clip only drops the table's reference, so a holder of the old
 * pointer keeps a valid clip.
 */
#include "platform/media/AudioLibrary.h"

#include <cmath>
#include <map>

#include "platform/Log.h"

namespace sph {
namespace {

// Built on first call, so it is ready even during static initialisation; std::less<> lets find
// take a string_view without building a string.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Table() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> table;
  return table;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioLibrary::Register(AudioClip clip) {
  if (clip.name.empty()) {
    Log::Error("AudioLibrary: a clip needs a name");
    return nullptr;
  }
  // NaN would pass the `< 0` test, hence the separate isfinite check.
  if (!std::isfinite(clip.length) || clip.length < 0.0f) {
    Log::Error("AudioLibrary: clip '" + clip.name + "' has an invalid length");
    return nullptr;
  }
  auto stored = std::make_shared<const AudioClip>(std::move(clip));
  // The key comes from `stored` because `clip` has been moved from.
  Table()[stored->name] = stored;
  return stored;
}

std::shared_ptr<const AudioClip> AudioLibrary::Get(std::string_view name) {
  auto& t = Table();
  auto it = t.find(name);
  return it == t.end() ? nullptr : it->second;
}

bool AudioLibrary::Has(std::string_view name) { return Get(name) != nullptr; }

std::vector<std::string> AudioLibrary::Names() {
  std::vector<std::string> out;
  for (const auto& [n, c] : Table()) out.push_back(n);
  return out;
}

void AudioLibrary::Remove(std::string_view name) {
  auto& t = Table();
  if (auto it = t.find(name); it != t.end()) t.erase(it);
}

void AudioLibrary::Clear() { Table().clear(); }

}  // namespace sph
