/*
 * Loads text files below a root folder by paths written without their extension, and keeps the
 * contents in one process-wide cache. A single load tries the cache, then resolves the path to a
 * file and reads it. Loading a folder lists its names and sends each through that same single
 * load, so both share cache entries. Failed loads are not cached, so a later call tries the disk
 * again.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace sph {
namespace {

namespace fs = std::filesystem;

// Extensions a text resource may carry, in lookup order.
constexpr const char* kTextExtensions[] = {".json", ".txt", ".bytes"};

struct ResourceState {
  fs::path root = SPHAERA_ASSETS_DIR;
  std::map<std::string, std::string, std::less<>> cache;
};

ResourceState& State() {
  static ResourceState state;
  return state;
}

bool IsTextFile(const fs::path& p) {
  auto ext = p.extension().string();
  return std::any_of(std::begin(kTextExtensions), std::end(kTextExtensions),
                     [&](const char* e) { return ext == e; });
}

// A resource path must stay inside the root: no absolute paths, no "..".
bool IsSafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  fs::path p{std::string(path)};
  // Compares whole path components, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

void Resources::SetRoot(fs::path root) {
  State().root = std::move(root);
  // Cache keys are relative to the root, so old entries would answer for files under the new one.
  State().cache.clear();
}

const fs::path& Resources::Root() { return State().root; }

std::optional<fs::path> Resources::Resolve(std::string_view path) {
  if (!IsSafeRelative(path)) return std::nullopt;
  for (const char* ext : kTextExtensions) {
    // The extension is appended, not replaced: "a.b" looks for "a.b.json" first.
    fs::path candidate = State().root / (std::string(path) + ext);
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto& cache = State().cache;
  // A hit never touches the disk, so a changed file is seen only after its entry is dropped.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto file = Resolve(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  auto [it, inserted] = cache.emplace(std::string(path), ss.str());
  return it->second;
}

std::vector<TextResource> Resources::LoadAllText(std::string_view folder) {
  std::vector<TextResource> out;
  if (!IsSafeRelative(folder)) return out;
  fs::path dir = State().root / std::string(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.is_regular_file() && IsTextFile(entry.path()))
      names.push_back(std::string(folder) + "/" + entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  // With "a.json" and "a.txt" in the folder, the name appears twice; sorting made the copies
  // adjacent, and the one load left picks "a.json".
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (auto& name : names) {
    if (auto text = LoadText(name)) out.push_back({name, std::move(*text)});
  }
  return out;
}

int Resources::CountText(std::string_view folder) {
  if (!IsSafeRelative(folder)) return 0;
  fs::path dir = State().root / std::string(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return 0;
  std::vector<std::string> stems;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && IsTextFile(entry.path())) stems.push_back(entry.path().stem().string());
  std::sort(stems.begin(), stems.end());
  // Counts distinct names without reading files, so an unreadable file still counts here although
  // LoadAllText leaves it out.
  return static_cast<int>(std::unique(stems.begin(), stems.end()) - stems.begin());
}

void Resources::Release(std::string_view path) {
  auto& cache = State().cache;
  if (auto it = cache.find(path); it != cache.end()) cache.erase(it);
}

void Resources::UnloadUnused() { State().cache.clear(); }

size_t Resources::CachedCount() { return State().cache.size(); }

}  // namespace sph
