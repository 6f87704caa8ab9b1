/*
 * Settles which level an install starts with and keeps the answer in the settings store. Choose
 * takes the first rule that applies: a known stored variant, then a stored level, then a draw by
 * install id. CheckConfig reports bad config values, but the readers used by the draw fall back on
 * their own, so Choose does not rely on it having run.
 */
#include "FirstLevel.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "MainScene.h"
#include "SceneRegistry.h"
#include "core/PrefKeys.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/sdk/RemoteConfig.h"

namespace {

using sph::RemoteConfig;

std::optional<double> ShareOf(const std::string& key) {
  const std::optional<double> d = RemoteConfig::GetNumber(key);
  if (!d || *d < 0.0 || *d > 1.0) return std::nullopt;
  return d;
}

std::string ReadDefault() {
  const std::string v = RemoteConfig::GetString(FirstLevel::KEY, FirstLevel::FOLLOW);
  return FirstLevel::IsVariant(v) ? v : FirstLevel::FOLLOW;
}

double ReadShare() { return ShareOf(FirstLevel::SHARE_KEY).value_or(0.0); }

std::optional<uint64_t> StoredInstallId() {
  const std::string s = sph::Prefs::GetString(FirstLevel::INSTALL_ID_KEY, "");
  uint64_t id = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
  // The number must use up the whole text, so "12ab" or an overflowing number counts as no id, and
  // a draw then makes and stores a new one.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return id;
}

std::string Keep(const std::string& variant, const std::string& why) {
  sph::Prefs::SetString(FirstLevel::KEY, variant);
  sph::Log::Info(std::string("first_level: ") + variant + " (" + why + ")");
  return variant;
}

}  // namespace

void FirstLevel::RegisterDefaults() {
  RemoteConfig::SetBuiltIn(KEY, FOLLOW);
  RemoteConfig::SetBuiltIn(SHARE_KEY, "0");
}

bool FirstLevel::CheckConfig(std::string& error) {
  // Returns false only for an override, which ends CheckConfig; otherwise it returns true, so the
  // second key is still checked.
  const auto bad = [&](const char* key, const std::string& want) {
    const std::string text = "remote config \"" + std::string(key) + "\" must be " + want + ", not '" +
                             RemoteConfig::GetString(key) + "'";
    if (RemoteConfig::SourceOf(key) == RemoteConfig::Source::OVERRIDE) {
      error = text;
      return false;
    }
    sph::Log::Error(text + "; the built-in value applies");
    return true;
  };
  if (!IsVariant(RemoteConfig::GetString(KEY, FOLLOW)) && !bad(KEY, "follow or second")) return false;
  if (!ShareOf(SHARE_KEY) && !bad(SHARE_KEY, "a number from 0 to 1")) return false;
  return true;
}

std::string FirstLevel::Choose(uint64_t installSeed) {
  const std::string stored = sph::Prefs::GetString(KEY, "");
  if (IsVariant(stored)) return Keep(stored, "stored");
  if (!stored.empty()) sph::Log::Error("first_level: the stored variant '" + stored + "' is unknown; chosen again");
  // Has to follow the test of the stored variant: an install drawn into "second" may have a stored
  // level by now and would otherwise be moved to "follow".
  if (sph::Prefs::HasKey(PrefKeys::LEVEL)) return Keep(FOLLOW, "an install from before the experiment");

  std::optional<uint64_t> id = StoredInstallId();
  if (!id) {
    id = sph::RandomGenerator(installSeed).NextU64();
    sph::Prefs::SetString(INSTALL_ID_KEY, std::to_string(*id));
  }
  const double bucket = RemoteConfig::Bucket(*id, KEY), share = ReadShare();
  char why[96];
  std::snprintf(why, sizeof why, "drawn: bucket %.4f, share of \"second\" %.4f", bucket, share);
  // With a share of 0.25, a bucket of 0.2 draws "second" and one of 0.25 does not. The others get
  // the configured default, which may itself be "second".
  return Keep(bucket < share ? SECOND : ReadDefault(), why);
}

const char* FirstLevel::FirstScene(const std::string& variant) {
  return variant == SECOND ? MainScene::NAME : SceneRegistry::FIRST_SCENE;
}
