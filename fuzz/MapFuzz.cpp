// Feeds arbitrary bytes to the map pipeline the game runs on a map resource:
// parse, validate, and translate what passes. Nothing may crash, hang or
// throw, and whatever the validator accepts must translate into a course
// with four waypoints and only finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "level/Maker.h"
#include "level/MapReader.h"
#include "level/MapValidator.h"

namespace {

// The course description is a few levels deep, so plain recursion is safe here.
bool AllFinite(const CourseJson& v) {
  if (v.is_number_float()) return std::isfinite(v.get<float>());
  if (v.is_structured()) {
    for (const auto& child : v)
      if (!AllFinite(child)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  MapDocument doc = MapReader::Parse(text, "fuzz");
  if (doc.Ok()) doc.problems = MapValidator::Validate(doc.root, doc.source);
  for (const auto& p : doc.problems) {
    if (p.ToString().find('\n') != std::string::npos) __builtin_trap();  // one problem, one line
  }
  if (!doc.Ok()) return 0;

  // An exception escaping here aborts the run: the validator let through
  // something the translation cannot read.
  Maker maker;
  CourseDocument course = maker.TransformTranslater(doc.Data());
  if (course["way"]["children"].size() != 4) __builtin_trap();
  if (!AllFinite(course)) __builtin_trap();
  (void)course.dump();
  return 0;
}
