/*
 * Joins a problem's parts into one line, leaving out the segment, tag or key when it is unset.
 */
#include "level/MapProblem.h"

std::string MapProblem::ToString() const {
  std::string line = source;
  line += ": ";
  if (segment >= 0) {
    line += "segment " + std::to_string(segment);
    if (!tag.empty()) line += " (" + tag + ")";
    line += ": ";
  }
  if (!key.empty()) {
    line += '"';
    line += key;
    line += "\": ";
  }
  line += what;
  return line;
}
