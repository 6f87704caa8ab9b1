#pragma once
// Text resources of the game: files under the assets folder, addressed by a
// path without extension ("MapData/9" is assets/MapData/9.json or 9.txt).
// Loaded texts are cached until Release / UnloadUnused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sph {

struct TextResource {
  std::string path;  // resource path without extension, e.g. "MapData/9"
  std::string text;
};

class Resources {
 public:
  // The folder that holds the resources; defaults to the build's assets folder.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  // Loads a text resource; nothing when no such resource exists or it cannot
  // be read. Paths that climb out of the root ("..", absolute) are refused.
  static std::optional<std::string> LoadText(std::string_view path);

  // Every text resource directly under a folder, sorted by path.
  static std::vector<TextResource> LoadAllText(std::string_view folder);

  // How many text resources lie directly under a folder (without reading them).
  static int CountText(std::string_view folder);

  // Drops a cached resource, or all of them.
  static void Release(std::string_view path);
  static void UnloadUnused();

  // Number of cached texts (tests check that a release really releases).
  static size_t CachedCount();

  // Resolves a resource path to its file, if the file exists and lies inside the root.
  static std::optional<std::filesystem::path> Resolve(std::string_view path);
};

}  // namespace sph
