/*
 * Keeps the templates in one static map from path to prefab. Register fills it, and both Has and
 * Instantiate read it through Find.
 */
#include "runner/PrefabRegistry.h"

#include <map>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

// Built on first use, so it is ready whenever the first Register comes. The transparent
// std::less<> lets find take a string_view without making a string.
std::map<std::string, sph::Prefab, std::less<>>& Table() {
  static std::map<std::string, sph::Prefab, std::less<>> table;
  return table;
}

}  // namespace

void PrefabRegistry::Register(std::string path, sph::Prefab prefab) {
  if (!prefab.IsValid()) {
    sph::Log::Error("PrefabRegistry: refusing an empty template for \"" + path + "\"");
    return;
  }
  Table()[std::move(path)] = std::move(prefab);
}

void PrefabRegistry::Unregister(std::string_view path) {
  auto it = Table().find(path);
  if (it != Table().end()) Table().erase(it);
}

void PrefabRegistry::Clear() { Table().clear(); }

bool PrefabRegistry::Has(std::string_view path) { return Find(path) != nullptr; }

// The pointer leads into the map: registering the path again changes what it points to, and
// Unregister or Clear leaves it dangling.
const sph::Prefab* PrefabRegistry::Find(std::string_view path) {
  auto it = Table().find(path);
  return it == Table().end() ? nullptr : &it->second;
}

sph::GameObject* PrefabRegistry::Instantiate(std::string_view path, sph::Transform* parent) {
  const sph::Prefab* prefab = Find(path);
  if (!prefab) {
    sph::Log::Error("PrefabRegistry: no template registered under \"" + std::string(path) + "\"");
    return nullptr;
  }
  // Copy the handle: the build may register further templates.
  const sph::Prefab keep = *prefab;
  return sph::Instantiate(keep, parent);
}
