#include "level/MapReader.h"

#include <algorithm>

#include "level/MapValidator.h"
#include "platform/Resources.h"

namespace {

// nlohmann reports "[json.exception.parse_error.101] parse error at line 3,
// column 7: syntax error ..."; keep the part from the position on.
std::string ParserMessage(const nlohmann::json::parse_error& e) {
  std::string_view what = e.what();
  constexpr std::string_view at = "parse error at ";
  if (auto pos = what.find(at); pos != std::string_view::npos) return std::string(what.substr(pos + at.size()));
  if (auto pos = what.find("] "); pos != std::string_view::npos) return std::string(what.substr(pos + 2));
  return std::string(what);
}

// Numbers too large for a double come out as out_of_range 406 ("number
// overflow parsing '1e999'") without a position; find the number in the text
// so that the line still says where it is.
std::string OverflowMessage(const nlohmann::json::out_of_range& e, std::string_view text) {
  std::string_view what = e.what();
  if (auto pos = what.find("] "); pos != std::string_view::npos) what.remove_prefix(pos + 2);
  constexpr std::string_view quote = "parsing '";
  auto from = what.find(quote);
  if (from == std::string_view::npos) return std::string(what);
  from += quote.size();
  auto to = what.find('\'', from);
  if (to == std::string_view::npos || to == from) return std::string(what);
  auto at = text.find(what.substr(from, to - from));
  if (at == std::string_view::npos) return std::string(what);
  auto lineStart = text.rfind('\n', at);
  size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + std::string(what);
}

}  // namespace

std::string MapReader::ResourcePath(int level) { return std::string(FOLDER) + "/" + std::to_string(level); }

MapDocument MapReader::Parse(std::string_view text, std::string source) {
  MapDocument doc;
  doc.source = std::move(source);
  if (text.size() > MAX_TEXT_BYTES) {
    doc.problems.push_back({doc.source, -1, "", "",
                            "the text is " + std::to_string(text.size()) + " bytes, more than a map may have (" +
                                std::to_string(MAX_TEXT_BYTES) + ")"});
    return doc;
  }
  try {
    doc.root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    doc.root = nullptr;
    doc.problems.push_back({doc.source, -1, "", "", ParserMessage(e)});
  } catch (const nlohmann::json::out_of_range& e) {
    doc.root = nullptr;
    doc.problems.push_back({doc.source, -1, "", "", OverflowMessage(e, text)});
  } catch (const nlohmann::json::exception& e) {
    // Any other refusal of the parser: still one problem, never a crash.
    doc.root = nullptr;
    doc.problems.push_back({doc.source, -1, "", "", e.what()});
  }
  return doc;
}

MapDocument MapReader::LoadJson(int level) {
  std::string path = ResourcePath(level);
  auto text = sph::Resources::LoadText(path);
  if (!text) {
    MapDocument doc;
    doc.source = path;
    doc.problems.push_back({path, -1, "", "", "no such resource"});
    return doc;
  }
  // The parsed document is all the game keeps; the text goes at once.
  sph::Resources::Release(path);
  return Parse(*text, path);
}

MapDocument MapReader::LoadChecked(int level) {
  MapDocument doc = LoadJson(level);
  if (doc.Ok()) doc.problems = MapValidator::Validate(doc.root, doc.source);
  return doc;
}

int MapReader::CountMapResources() { return sph::Resources::CountText(FOLDER); }
