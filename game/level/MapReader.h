#pragma once
// Reads map resources: the text resource "MapData/<n>" of the game's
// resources, parsed as JSON. Map resources are numbered from 9 (course index
// 8) without gaps; how many there are decides how the course index cycles.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "level/JsonTeardown.h"
#include "level/MapProblem.h"

// A parsed map resource and what is wrong with it. `root` is the whole
// document; it is only meaningful when `problems` is empty.
struct MapDocument {
  std::string source;
  nlohmann::json root;
  std::vector<MapProblem> problems;

  MapDocument() = default;
  MapDocument(const MapDocument&) = default;
  MapDocument(MapDocument&&) = default;
  MapDocument& operator=(const MapDocument&) = default;
  MapDocument& operator=(MapDocument&&) = default;
  // A map nests six levels of arrays and objects (document, "data", segment,
  // "tracks", track, "scale"); anything deeper, which only a bad file has,
  // goes the library's stack-safe way.
  ~MapDocument() { JsonTeardown::Clear(root, TEARDOWN_DEPTH); }
  static constexpr int TEARDOWN_DEPTH = 8;

  bool Ok() const { return problems.empty(); }
  // The segment array; call only on a document that passed validation.
  const nlohmann::json& Data() const { return root.at("data"); }
};

class MapReader {
 public:
  static constexpr const char* FOLDER = "MapData";
  // Map resources are a few kilobytes; a text far beyond that is a mistake
  // and is refused before it is parsed.
  static constexpr size_t MAX_TEXT_BYTES = size_t{4} << 20;

  // "MapData/" + level, e.g. 9 -> "MapData/9".
  static std::string ResourcePath(int level);

  // Parses a map text. A JSON syntax error becomes one problem carrying the
  // parser's line and column. Does not validate.
  static MapDocument Parse(std::string_view text, std::string source);

  // Loads, parses and releases map resource `level`. Does not validate.
  static MapDocument LoadJson(int level);

  // LoadJson, then MapValidator: a document with no problems may be translated.
  static MapDocument LoadChecked(int level);

  // Number of text resources under "MapData", without parsing them. The
  // builder counts once per run and caches the result.
  static int CountMapResources();
};
