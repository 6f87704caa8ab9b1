#pragma once
// The course description: the document the road translation writes and the
// builder reads. Numbers in it are 32-bit floats (what the builder places) or
// integers where the layout is a whole number (cube scale 32, saw tilt -90);
// keys keep the order they were written in, which makes the document easy to
// read when a tool prints it. Key order carries no meaning to the builder.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

using CourseJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                        std::int64_t, std::uint64_t, float>;

class CourseDescription {
 public:
  // Top-level keys of the groups, in the order the translation creates them.
  static constexpr const char* GROUP_KEYS[] = {"road",   "thorn",  "ball",   "roll", "track",
                                               "bridge", "canyon", "finish", "way"};

  // A transform with position [0, 0, 0], rotation [0, 0, 0] and scale [1, 1, 1].
  static CourseJson DefaultTransform();

  // A group object: "name", a default "transform" and an empty "children".
  static CourseJson Group(const char* name);

  // A child entry holding only a default transform; callers overwrite the
  // components they place.
  static CourseJson Child();
};
