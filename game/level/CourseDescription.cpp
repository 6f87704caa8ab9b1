#include "level/CourseDescription.h"

CourseJson CourseDescription::DefaultTransform() {
  CourseJson t = CourseJson::object();
  t["position"] = CourseJson::array({0, 0, 0});
  t["rotation"] = CourseJson::array({0, 0, 0});
  t["scale"] = CourseJson::array({1, 1, 1});
  return t;
}

CourseJson CourseDescription::Group(const char* name) {
  CourseJson g = CourseJson::object();
  g["name"] = name;
  g["transform"] = DefaultTransform();
  g["children"] = CourseJson::array();
  return g;
}

CourseJson CourseDescription::Child() {
  CourseJson c = CourseJson::object();
  c["transform"] = DefaultTransform();
  return c;
}
