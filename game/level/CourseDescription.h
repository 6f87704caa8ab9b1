#pragma once
// The course description: the document the road translation writes and the
// builder reads. Numbers in it are 32-bit floats (what the builder places) or
// integers where the layout is a whole number (cube scale 32, saw tilt -90);
// keys keep the order they were written in, which makes the document easy to
// read when a tool prints it. Key order carries no meaning to the builder.
//
// A course holds a few hundred entries and is built for every course the
// player starts, so entries are put together whole (no default transform
// first, overwritten after).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "level/CoursePool.h"
#include "level/JsonTeardown.h"

using CourseJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                        std::uint64_t, float, CourseAllocator>;

// A course description as the translation hands it out: a CourseJson in
// every way, that comes apart leaves first when it goes (the whole document
// is six levels of containers deep). Keep it as a CourseDocument, or move it into one, to
// keep the fast teardown; a plain CourseJson taken from it works the same and
// is only slower to destroy.
class CourseDocument : public CourseJson {
 public:
  static constexpr int DEPTH = 6;  // course, group, children, child, transform, [x, y, z]

  CourseDocument() = default;
  explicit CourseDocument(CourseJson&& j) noexcept : CourseJson(std::move(j)) {}
  CourseDocument(const CourseDocument&) = default;
  CourseDocument(CourseDocument&&) noexcept = default;
  CourseDocument& operator=(const CourseDocument&) = default;
  CourseDocument& operator=(CourseDocument&&) noexcept = default;
  ~CourseDocument() { JsonTeardown::Clear(static_cast<CourseJson&>(*this), DEPTH); }
};

class CourseDescription {
 public:
  // Top-level keys of the groups, in the order the translation creates them.
  static constexpr const char* GROUP_KEYS[] = {"road",   "thorn",  "ball",   "roll", "track",
                                               "bridge", "canyon", "finish", "way"};

  // [x, y, z]; each part is a float or an integer.
  template <typename X, typename Y, typename Z>
  static CourseJson Vec3(X x, Y y, Z z) {
    CourseJson v(CourseJson::value_t::array);
    auto& a = *v.get_ptr<CourseJson::array_t*>();
    a.reserve(3);
    a.emplace_back(x);
    a.emplace_back(y);
    a.emplace_back(z);
    return v;
  }

  // {"position", "rotation", "scale"}.
  static CourseJson Transform(CourseJson&& position, CourseJson&& rotation, CourseJson&& scale);

  // Position [0, 0, 0], rotation [0, 0, 0], scale [1, 1, 1].
  static CourseJson DefaultTransform();
  static CourseJson Zero() { return Vec3(0, 0, 0); }
  static CourseJson One() { return Vec3(1, 1, 1); }

  // A child entry: {"transform": transform}, with one more key when given.
  static CourseJson Child(CourseJson&& transform);
  static CourseJson Child(CourseJson&& transform, const char* key, CourseJson&& value);

  // A group object: "name", a default "transform" and an empty "children".
  static CourseJson Group(const char* name);
};
