#pragma once
// The course builder. For now it holds the cursor fields and the road
// translation: turning the "data" array of a map resource into the course
// description the builder instantiates. The translation writes a document
// only; it creates no scene objects.
//
// The translation assumes a document that MapValidator accepted. A key it
// needs and cannot read makes it throw (nlohmann::json exceptions or
// std::bad_optional_access); it never reads past what is there.
#include <nlohmann/json.hpp>

#include <map>

#include "level/CourseDescription.h"

class Maker {
 public:
  static constexpr int STATIC_LEVEL = 8;           // number of built-in courses
  static constexpr float ROAD_SIZE = 14.75f;       // length of one road cube along z
  static constexpr float ROAD_HALF_SIZE = 7.375f;  // half a road cube's length
  static constexpr float PIPE_HALF_SIZE = 5.5975f; // half a pipe unit
  static constexpr float PIPE_SIZE = 11.195f;      // length of one pipe unit along z

  float canyonSize = 0.0f;  // reset per build; no further use
  float pipeSize = 0.0f;    // reset per build; no further use
  // Forward cursor of the translation, in scene units along z: where the next
  // segment begins. The builder resets it to 0 before each build; the
  // translation itself continues from whatever value it holds.
  float offsetSize = 0.0f;

  // Uniform scale of a roadside ball by its value. 2048 has no entry: a map
  // may not place a ball of that value.
  static inline const std::map<int, float> ballSize = {
      {2, 1.0f},   {4, 1.2f},   {8, 1.4f},   {16, 1.6f},  {32, 1.8f},
      {64, 1.9f},  {128, 2.0f}, {256, 2.1f}, {512, 2.2f}, {1024, 2.3f}};

  // Extra road cubes before the finish line, from the last finish segment read.
  int finishOffset = 0;

  // The course description for the segment array `jt` of a map resource.
  CourseDocument TransformTranslater(const nlohmann::json& jt);

  // Lays the groups and waypoints into `myJt`, then every segment of `jt` in
  // order, moving the cursor.
  void transRoad(CourseJson& myJt, const nlohmann::json& jt);

 private:
  void TransStart(CourseJson& myJt, const nlohmann::json& segment);
  void TransRoadPiece(CourseJson& myJt, const nlohmann::json& segment);
  void TransPipe(CourseJson& myJt, const nlohmann::json& segment);
  void TransFinish(CourseJson& myJt, const nlohmann::json& segment);
};
