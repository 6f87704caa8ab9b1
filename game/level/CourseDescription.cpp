/*
 * Assembles the JSON pieces of a course from the inside out: vectors make a transform, transforms
 * go into children and groups, and parts are moved in rather than copied.
 */
#include "level/CourseDescription.h"

namespace {

// An object with room for `keys` members, filled in place.
CourseJson::object_t& NewObject(CourseJson& j, size_t keys) {
  j = CourseJson(CourseJson::value_t::object);
  auto& o = *j.get_ptr<CourseJson::object_t*>();
  // Reserved up front because growing would copy the members, whose keys are const.
  o.reserve(keys);
  return o;
}

}  // namespace

CourseJson CourseDescription::Transform(CourseJson&& position, CourseJson&& rotation, CourseJson&& scale) {
  CourseJson t;
  auto& o = NewObject(t, 3);
  o.emplace_back("position", std::move(position));
  o.emplace_back("rotation", std::move(rotation));
  o.emplace_back("scale", std::move(scale));
  return t;
}

CourseJson CourseDescription::DefaultTransform() { return Transform(Zero(), Zero(), One()); }

CourseJson CourseDescription::Child(CourseJson&& transform) {
  CourseJson c;
  NewObject(c, 1).emplace_back("transform", std::move(transform));
  return c;
}

CourseJson CourseDescription::Child(CourseJson&& transform, const char* key, CourseJson&& value) {
  CourseJson c;
  auto& o = NewObject(c, 2);
  o.emplace_back("transform", std::move(transform));
  // emplace_back appends without looking for an existing key, so key must differ from "transform".
  o.emplace_back(key, std::move(value));
  return c;
}

CourseJson CourseDescription::Group(const char* name) {
  CourseJson g;
  auto& o = NewObject(g, 4);  // the finish group gets a "tag" as well
  o.emplace_back("name", name);
  o.emplace_back("transform", DefaultTransform());
  // Typed explicitly so that a group without entries holds [] rather than null.
  o.emplace_back("children", CourseJson(CourseJson::value_t::array));
  return g;
}
