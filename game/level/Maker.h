#pragma once
// The course builder of the runner scene. It loads a map resource, checks
// it, translates its "data" array into a course description and creates the
// course's scene objects from the scene's templates, group by group. It also
// counts the courses that exist (8 built in + the map resources), which fixes
// how the course index cycles.
//
// The translation writes a document only; it creates no scene objects. It
// assumes a document that MapValidator accepted: a key it needs and cannot
// read makes it throw (nlohmann::json exceptions or
// std::bad_optional_access); it never reads past what is there. MakeMap
// checks first, so a bad map resource builds nothing.
#include <nlohmann/json.hpp>

#include <array>
#include <map>

#include "level/CourseDescription.h"
#include "level/MapReader.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Prefab.h"

class Maker : public sph::Component {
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

  // The one builder of the scene; set when it is created.
  static inline sph::Ref<Maker> Instance;

  // Templates, scene data.
  sph::Prefab road;   // road cube
  sph::Prefab thorn;  // saw obstacle
  sph::Ref<sph::GameObject> current;  // root of the course being built
  std::array<sph::Prefab, 11> balls;  // roadside balls 2, 4, 8 … 2048 in this order
  sph::Prefab finishArea;             // finish line, finish cubes and stair
  sph::Prefab pipe;                   // narrow bridge
  sph::Prefab eventWall;              // not used by the map build
  sph::Prefab eventResLive;           // not used by the map build
  sph::Prefab rollBall;               // rolling stone
  sph::Prefab rollBallTrigger;        // zone whose child NewRoadManager releases a stone
  sph::Prefab track;                  // track piece
  sph::Ref<sph::GameObject> gameMap;  // root of the last course built

  // Ball value -> index into `balls`.
  static inline const std::map<int, int> ballMap = {{2, 0},   {4, 1},   {8, 2},   {16, 3},   {32, 4},  {64, 5},
                                                    {128, 6}, {256, 7}, {512, 8}, {1024, 9}, {2048, 10}};

  // Uniform scale of a roadside ball by its value. 2048 has no entry: a map
  // may not place a ball of that value.
  static inline const std::map<int, float> ballSize = {
      {2, 1.0f},   {4, 1.2f},   {8, 1.4f},   {16, 1.6f},  {32, 1.8f},
      {64, 1.9f},  {128, 2.0f}, {256, 2.1f}, {512, 2.2f}, {1024, 2.3f}};

  int totalRoad = 0;  // no use in the map build

  // Extra road cubes before the finish line, from the last finish segment read.
  int finishOffset = 0;

  // Cached map count (8 + map resources); -1 until counted. Lives for the
  // whole process: resources added while the game runs are not seen.
  static inline int fileCounter = -1;

  void Awake() override;  // Instance = this

  // Builds the course from map resource number `level` (course index + 1)
  // under a new root "customPath". True when built: `gameMap` is the new
  // root. False when the resource is missing or does not conform: one error
  // line names the file, the segment and the key, nothing is created and
  // `gameMap` keeps its value, so the caller falls back to built-in course 0.
  bool MakeMap(int level);

  // Loads, parses and checks map resource "MapData/" + level, releasing the
  // text. The document may be translated only when it has no problems.
  MapDocument LoadJson(int level);

  // Group builders; each reads its part of the course description.
  void MakeCurrentMap(const CourseJson& jt);
  void MakeRoad(const CourseJson& jt);
  void MakeWay(const CourseJson& jt);
  void MakeBall(const CourseJson& jt);
  void MakeFinish(const CourseJson& jt);
  void MakeThorn(const CourseJson& jt);
  void MakeBridge(const CourseJson& jt);
  void MakeRoll(const CourseJson& jt);
  void MakeTrack(const CourseJson& jt);

  // Index into `balls` for a ball value; -1 for a value with no ball.
  static int GetIndex(int tag);

  // 8 + the number of map resources, counted on the first call of the run.
  static int getMapCount();

  // The course description for the segment array `jt` of a map resource.
  CourseDocument TransformTranslater(const nlohmann::json& jt);

  // Lays the groups and waypoints into `myJt`, then every segment of `jt` in
  // order, moving the cursor.
  void transRoad(CourseJson& myJt, const nlohmann::json& jt);

 private:
  // Makes a copy of `prefab` under `parent`, then places it from `transform`.
  sph::GameObject* Place(const sph::Prefab& prefab, sph::Transform* parent, const CourseJson& transform);
  void TransStart(CourseJson& myJt, const nlohmann::json& segment);
  void TransRoadPiece(CourseJson& myJt, const nlohmann::json& segment);
  void TransPipe(CourseJson& myJt, const nlohmann::json& segment);
  void TransFinish(CourseJson& myJt, const nlohmann::json& segment);
};
