#pragma once
// One thing wrong with a map resource, reported as one line:
//   MapData/12: segment 4 ("pipe"): "w": missing (needed when "count" is 2 or 3)
//   bad.json: line 3, column 7: syntax error while parsing object ...
#include <string>

struct MapProblem {
  std::string source;    // resource path ("MapData/12") or file name
  int segment = -1;      // index into "data"; -1 when the problem is not in a segment
  std::string tag;       // the segment's "tag" as JSON text ("\"pipe\""), empty when unknown
  std::string key;       // where in the segment or document: "w", "balls[2].tag"; may be empty
  std::string what;      // what is wrong

  std::string ToString() const;
};
