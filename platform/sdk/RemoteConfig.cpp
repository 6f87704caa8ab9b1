/*
 * Holds named text values in one static map, each with the source that set it. An override beats
 * the defaults file, which beats a built-in value; the two weaker setters check the stored source
 * before writing, so the three kinds may be applied in any order. Numbers are kept as text too and
 * parsed when GetNumber asks.
 */
#include "platform/sdk/RemoteConfig.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace sph {

std::map<std::string, RemoteConfig::Value, std::less<>>& RemoteConfig::Values() {
  static std::map<std::string, Value, std::less<>> values;
  return values;
}

void RemoteConfig::Reset() { Values().clear(); }

void RemoteConfig::SetBuiltIn(const std::string& key, const std::string& value) {
  Value& v = Values()[key];
  if (v.source == Source::NONE || v.source == Source::BUILT_IN) v = {value, Source::BUILT_IN};
}

bool RemoteConfig::LoadDefaults(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the remote-config defaults '" + file.string() + "'";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadDefaultsText(text.str(), file.string(), error);
}

bool RemoteConfig::LoadDefaultsText(std::string_view json, const std::string& name, std::string& error) {
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the remote-config defaults '" + name + "' are not a JSON object of names to values";
    return false;
  }
  // Entries are collected first and stored only when all have passed, so one bad value leaves the
  // map unchanged.
  std::vector<std::pair<std::string, std::string>> read;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      read.emplace_back(key, value.get<std::string>());
    } else if (value.is_number()) {
      // dump writes the parsed number, not the file's spelling: 1.50 becomes "1.5".
      read.emplace_back(key, value.dump());
    } else {
      error = "the remote-config defaults '" + name + "': \"" + key + "\" must be a text or a number, not " +
              value.dump();
      return false;
    }
  }
  for (auto& [key, text] : read) {
    Value& v = Values()[key];
    if (v.source != Source::OVERRIDE) v = {std::move(text), Source::DEFAULTS_FILE};
  }
  return true;
}

std::filesystem::path RemoteConfig::DefaultsFileIn(const std::filesystem::path& assetsDir) {
  return assetsDir / "config" / "remote_defaults.json";
}

void RemoteConfig::Override(const std::string& key, const std::string& value) {
  Values()[key] = {value, Source::OVERRIDE};
}

bool RemoteConfig::Has(std::string_view key) { return SourceOf(key) != Source::NONE; }

RemoteConfig::Source RemoteConfig::SourceOf(std::string_view key) {
  auto it = Values().find(key);
  return it == Values().end() ? Source::NONE : it->second.source;
}

// The fallback serves only an absent key; a key set to empty text returns that empty text.
std::string RemoteConfig::GetString(std::string_view key, const std::string& fallback) {
  auto it = Values().find(key);
  return it == Values().end() ? fallback : it->second.text;
}

std::optional<double> RemoteConfig::GetNumber(std::string_view key) {
  auto it = Values().find(key);
  if (it == Values().end() || it->second.text.empty()) return std::nullopt;
  const std::string& s = it->second.text;
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  // The whole text must be a finite number: "12px" stops early and "1e999" overflows to infinity,
  // so both give nullopt.
  if (end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// The result depends on nothing but the id and the name, so an install keeps its place in an
// experiment between runs. Changing a constant or a shift would move installs to other places.
double RemoteConfig::Bucket(uint64_t installId, std::string_view experiment) {
  // FNV-1a of the experiment's name, mixed with the id by splitmix64's finaliser.
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : experiment) h = (h ^ c) * 1099511628211ull;
  uint64_t z = installId ^ h;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  // The top 53 bits fit a double exactly and are scaled by 2^-53, giving a value from 0 up to but
  // not including 1. A z of 2^63 gives 2^52 / 2^53 = 0.5.
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace sph
