#include "level/Maker.h"

#include <exception>
#include <iterator>
#include <string>

#include "level/MapValue.h"
#include "level/NewRoadManager.h"
#include "level/WayPoint.h"
#include "level/WayPointContro.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Transform.h"

namespace {

using nlohmann::json;

// Fixed layout of the objects a map places, in scene units and degrees.
constexpr int ROAD_CUBE_SCALE = 32;
constexpr float BALL_HEIGHT = 3.285496f;
constexpr float BALL_TILT = 35.0f;
constexpr float SAW_HEIGHT = 2.8f;
constexpr int SAW_TILT = -90;
constexpr float SAW_SCALE = 41.4f;
constexpr float TRACK_HEIGHT = 2.77f;
constexpr float PIPE_HEIGHT = 1.85f;
constexpr int PIPE_CROSS_SCALE = 30;
constexpr float PIPE_LENGTH_SCALE = 30.0f;  // z scale per "size" unit
constexpr float FINISH_HEIGHT = 2.46f;
constexpr int WAY_HEIGHT = 2;
// The last waypoint lies three road cubes beyond the last finish cube.
constexpr float FINISH_RUN_OUT = 44.25f;
constexpr int WAYPOINT_COUNT = 4;

float ReadFloat(const json& obj, const char* key) { return MapValue::Float(obj.at(key)).value(); }
int ReadInt(const json& obj, const char* key) { return MapValue::Integer(obj.at(key)).value(); }

// The entries of an optional object array of a segment, or nothing.
const json* Entries(const json& segment, const char* key) {
  auto it = segment.find(key);
  return it == segment.end() ? nullptr : &*it;
}

CourseJson& Children(CourseJson& myJt, const char* group) { return myJt[group]["children"]; }

CourseJson& PositionZ(CourseJson& child) { return child["transform"]["position"][2]; }

using CD = CourseDescription;

// A road cube: scale 32 on every axis. The start cube stays at the origin
// (its position is the default [0, 0, 0]); every other cube is placed at z.
CourseJson RoadCube(CourseJson z) {
  return CD::Child(CD::Transform(CD::Vec3(0, 0, std::move(z)), CD::Zero(),
                                 CD::Vec3(ROAD_CUBE_SCALE, ROAD_CUBE_SCALE, ROAD_CUBE_SCALE)));
}

// How a segment's objects map their "y" to world z: the start piece uses it
// as it stands, road pieces and pipes add the cursor.
struct Placement {
  bool shifted;
  float cursor;
  float Z(float y) const { return shifted ? y + cursor : y; }
};

void AddBalls(CourseJson& myJt, const json* balls, Placement at) {
  if (!balls) return;
  auto& out = Children(myJt, "ball");
  for (const auto& b : *balls) {
    int tag = ReadInt(b, "tag");
    float s = Maker::ballSize.at(tag);
    out.push_back(CD::Child(CD::Transform(CD::Vec3(ReadFloat(b, "x"), BALL_HEIGHT, at.Z(ReadFloat(b, "y"))),
                                          CD::Vec3(BALL_TILT, 0, 0), CD::Vec3(s, s, s)),
                            "tag", tag));
  }
}

void AddThorns(CourseJson& myJt, const json* thorns, Placement at) {
  if (!thorns) return;
  auto& out = Children(myJt, "thorn");
  for (const auto& th : *thorns) {
    out.push_back(CD::Child(CD::Transform(CD::Vec3(ReadFloat(th, "x"), SAW_HEIGHT, at.Z(ReadFloat(th, "y"))),
                                          CD::Vec3(SAW_TILT, 0, 0), CD::Vec3(SAW_SCALE, SAW_SCALE, SAW_SCALE)),
                            "name", "SawObstacle"));
  }
}

void AddTracks(CourseJson& myJt, const json* tracks, Placement at) {
  if (!tracks) return;
  auto& out = Children(myJt, "track");
  for (const auto& tr : *tracks) {
    const auto& scale = tr.at("scale");
    out.push_back(CD::Child(CD::Transform(CD::Vec3(ReadFloat(tr, "x"), TRACK_HEIGHT, at.Z(ReadFloat(tr, "y"))),
                                          CD::Zero(),
                                          CD::Vec3(ReadFloat(scale, "w"), ReadFloat(scale, "h"), ReadFloat(scale, "s")))));
  }
}

// A rolling stone and where its trigger lies. On the start piece the stone
// sits at the height of its size and "up" is the trigger's z itself; on a
// road piece "up" lifts the stone (size x up) and puts the trigger "up" units
// before it.
void AddRolls(CourseJson& myJt, const json* rolls, Placement at) {
  if (!rolls) return;
  auto& out = Children(myJt, "roll");
  for (const auto& r : *rolls) {
    const float x = ReadFloat(r, "x");
    const float size = ReadFloat(r, "size");
    const float up = ReadFloat(r, "up");
    const float z = at.Z(ReadFloat(r, "y"));
    const float height = at.shifted ? size * up : size;
    const float distance = at.shifted ? z - up : up;
    out.push_back(CD::Child(CD::Transform(CD::Vec3(x, height, z), CD::Zero(), CD::Vec3(size, size, size)),
                            "distance", distance));
  }
}

}  // namespace

CourseDocument Maker::TransformTranslater(const nlohmann::json& jt) {
  CourseDocument myJt{CourseJson(CourseJson::value_t::object)};
  // Room for "name" and every group up front: growing an object of these
  // members would copy the groups laid so far (its keys are const).
  myJt.get_ptr<CourseJson::object_t*>()->reserve(1 + std::size(CourseDescription::GROUP_KEYS));
  myJt["name"] = "customPath";
  transRoad(myJt, jt);
  return myJt;
}

void Maker::transRoad(CourseJson& myJt, const nlohmann::json& jt) {
  myJt["road"] = CourseDescription::Group("PathCube");
  myJt["thorn"] = CourseDescription::Group("Obstacles");
  myJt["ball"] = CourseDescription::Group("EnemyList");
  myJt["roll"] = CourseDescription::Group("rolls");
  myJt["track"] = CourseDescription::Group("tracks");
  myJt["bridge"] = CourseDescription::Group("Pipes");
  myJt["canyon"] = CourseDescription::Group("Pipes");
  myJt["finish"] = CourseDescription::Group("FinishArea");
  myJt["finish"]["tag"] = "FinishParent";
  myJt["way"] = CourseDescription::Group("wayPoints");
  myJt["way"]["transform"]["position"] = CD::Vec3(0, WAY_HEIGHT, 0);

  // w0 .. w3. Only w0 is placed here (z 0); the finish segment moves the others.
  auto& way = Children(myJt, "way");
  for (int i = 0; i < WAYPOINT_COUNT; ++i) way.push_back(CD::Child(CD::DefaultTransform()));
  PositionZ(way[0]) = 0;

  for (const auto& segment : jt) {
    const auto& tag = segment.at("tag").get_ref<const std::string&>();
    // Tags compare exactly: "Road" is not a road.
    if (tag == "start") {
      TransStart(myJt, segment);
    } else if (tag == "road") {
      TransRoadPiece(myJt, segment);
    } else if (tag == "pipe") {
      TransPipe(myJt, segment);
    } else if (tag == "canyon") {
      // A gap: the raw size moves the cursor, nothing is laid.
      offsetSize += ReadFloat(segment, "size");
    } else if (tag == "finish") {
      TransFinish(myJt, segment);
    }
  }
}

void Maker::TransStart(CourseJson& myJt, const nlohmann::json& segment) {
  Children(myJt, "road").push_back(RoadCube(0));
  Placement at{false, 0.0f};
  AddBalls(myJt, Entries(segment, "balls"), at);
  AddThorns(myJt, Entries(segment, "thorns"), at);
  AddTracks(myJt, Entries(segment, "tracks"), at);
  AddRolls(myJt, Entries(segment, "rolls"), at);
  offsetSize += ROAD_HALF_SIZE;
}

void Maker::TransRoadPiece(CourseJson& myJt, const nlohmann::json& segment) {
  const float c = offsetSize;
  Children(myJt, "road").push_back(RoadCube(c + ROAD_HALF_SIZE));
  Placement at{true, c};
  AddBalls(myJt, Entries(segment, "balls"), at);
  AddThorns(myJt, Entries(segment, "thorns"), at);
  AddTracks(myJt, Entries(segment, "tracks"), at);
  AddRolls(myJt, Entries(segment, "rolls"), at);
  offsetSize += ROAD_SIZE;
}

void Maker::TransPipe(CourseJson& myJt, const nlohmann::json& segment) {
  int count = ReadInt(segment, "count");
  if (count < 1 || count > 3) return;  // not a pipe layout we know: skipped, cursor stays
  const float c = offsetSize;
  const float x = ReadFloat(segment, "x");
  const float size = ReadFloat(segment, "size");
  const float length = size * PIPE_SIZE;
  const float z = c + length;
  auto& bridges = Children(myJt, "bridge");
  auto addPipe = [&](float px) {
    bridges.push_back(CD::Child(CD::Transform(CD::Vec3(px, PIPE_HEIGHT, z), CD::Zero(),
                                              CD::Vec3(PIPE_CROSS_SCALE, PIPE_CROSS_SCALE, size * PIPE_LENGTH_SCALE))));
  };
  if (count == 1) {
    addPipe(x);
  } else {
    const float w = ReadFloat(segment, "w");
    addPipe(x - w);
    addPipe(x + w);
    if (count == 3) addPipe(x);
    // Only a two-pipe segment carries balls; any listed elsewhere are ignored.
    if (count == 2) AddBalls(myJt, Entries(segment, "balls"), Placement{true, c});
  }
  offsetSize = c + length;
}

void Maker::TransFinish(CourseJson& myJt, const nlohmann::json& segment) {
  const int k = ReadInt(segment, "offset");
  const float c = offsetSize;
  finishOffset = k;
  auto& finish = myJt["finish"];
  finish["transform"]["position"] = CD::Vec3(0, FINISH_HEIGHT, c + static_cast<float>(k) * ROAD_SIZE);

  auto& cubes = finish["children"];
  auto& way = Children(myJt, "way");
  // K extra cubes before the line, then four more; the waypoints w1 and w2
  // take the cubes either side of the middle (integer halving), w3 lies past
  // the last cube. With K = 0 the cube for w2 is the last one, which only w3
  // takes, so w2 stays where it was.
  const int last = k + 3;
  const int h = (k + 4) / 2;
  for (int i = 0; i <= last; ++i) {
    const float zi = static_cast<float>(i) * ROAD_SIZE + c + ROAD_HALF_SIZE;
    cubes.push_back(RoadCube(zi));
    if (i == last) {
      PositionZ(way[3]) = zi + FINISH_RUN_OUT;
      continue;
    }
    if (i == h + 1) {
      PositionZ(way[2]) = zi;
    } else if (i == h - 1) {
      PositionZ(way[1]) = zi;
    }
  }
}

// ---- building the scene objects ----

namespace {

glm::vec3 ReadVec3(const CourseJson& transform, const char* part, glm::vec3 fallback) {
  auto it = transform.find(part);
  if (it == transform.end()) return fallback;
  const auto& v = *it;
  return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

glm::vec3 Position(const CourseJson& entry) { return ReadVec3(entry.at("transform"), "position", glm::vec3(0.0f)); }

const CourseJson& ChildrenOf(const CourseJson& group) { return group.at("children"); }

// A group object under `parent`, at the group's position when `placed`.
sph::GameObject* GroupObject(const CourseJson& group, sph::Transform* parent, bool placed) {
  sph::GameObject* obj = sph::CreateObject(group.at("name").get<std::string>(), parent);
  if (placed) obj->transform()->SetPosition(Position(group));
  return obj;
}

bool HasChildren(const CourseJson& course, const char* group) { return !course.at(group).at("children").empty(); }

// The first template the course needs and the scene did not provide, or
// nothing. Checked before anything is created, so a scene missing a template
// builds no half course.
std::string MissingTemplate(const Maker& m, const CourseJson& d) {
  if (!m.road && (HasChildren(d, "road") || HasChildren(d, "finish"))) return "road";
  if (!m.finishArea) return "finishArea";
  if (!m.thorn && HasChildren(d, "thorn")) return "thorn";
  if (!m.pipe && HasChildren(d, "bridge")) return "pipe";
  if (!m.track && HasChildren(d, "track")) return "track";
  for (const auto& r : ChildrenOf(d.at("roll"))) {
    if (!m.rollBall) return "rollBall";
    if (r.contains("distance") && !m.rollBallTrigger) return "rollBallTrigger";
  }
  for (const auto& b : ChildrenOf(d.at("ball"))) {
    int index = Maker::GetIndex(b.at("tag").get<int>());
    if (index < 0 || !m.balls[static_cast<size_t>(index)])
      return "balls[" + std::to_string(index) + "] (ball " + std::to_string(b.at("tag").get<int>()) + ")";
  }
  return {};
}

}  // namespace

void Maker::Awake() { Instance = this; }

MapDocument Maker::LoadJson(int level) { return MapReader::LoadChecked(level); }

bool Maker::MakeMap(int level) {
  canyonSize = pipeSize = offsetSize = 0.0f;
  MapDocument doc = LoadJson(level);
  if (!doc.Ok()) {
    std::string line = "Maker.MakeMap: " + doc.problems.front().ToString();
    if (doc.problems.size() > 1) line += " (and " + std::to_string(doc.problems.size() - 1) + " more problems)";
    sph::Log::Error(line + "; course not built");
    return false;
  }
  try {
    CourseDocument d = TransformTranslater(doc.Data());
    if (std::string missing = MissingTemplate(*this, d); !missing.empty()) {
      sph::Log::Error("Maker.MakeMap: " + doc.source + ": the scene gives no template `" + missing +
                      "`; course not built");
      return false;
    }
    current.Reset();
    MakeCurrentMap(d);
    MakeRoad(d["road"]);
    MakeWay(d["way"]);
    MakeBall(d["ball"]);
    MakeFinish(d["finish"]);
    MakeThorn(d["thorn"]);
    MakeBridge(d["bridge"]);
    MakeRoll(d["roll"]);
    MakeTrack(d["track"]);
  } catch (const std::exception& e) {
    // Only a fault of the translation itself can land here (the map passed
    // the check); take down whatever was made so no half course is left.
    sph::Log::Error("Maker.MakeMap: " + doc.source + ": " + e.what() + "; course not built");
    if (current) sph::DestroyImmediate(current.Get());
    current = gameMap;
    return false;
  }
  gameMap = current;
  return true;
}

sph::GameObject* Maker::Place(const sph::Prefab& prefab, sph::Transform* parent, const CourseJson& entry) {
  sph::GameObject* copy = sph::Instantiate(prefab, parent);
  const auto& t = entry.at("transform");
  sph::Transform* tr = copy->transform();
  tr->SetPosition(ReadVec3(t, "position", glm::vec3(0.0f)));
  tr->SetLocalEulerAngles(ReadVec3(t, "rotation", glm::vec3(0.0f)));
  tr->SetLocalScale(ReadVec3(t, "scale", glm::vec3(1.0f)));
  return copy;
}

void Maker::MakeCurrentMap(const CourseJson& jt) {
  sph::GameObject* root = sph::CreateObject(jt.at("name").get<std::string>());
  root->SetTag("PathCreator");
  root->AddComponent<WayPointContro>();
  current = root;
}

void Maker::MakeRoad(const CourseJson& jt) {
  sph::GameObject* group = GroupObject(jt, current->transform(), false);
  for (const auto& c : ChildrenOf(jt)) Place(road, group->transform(), c);
}

void Maker::MakeWay(const CourseJson& jt) {
  sph::GameObject* group = GroupObject(jt, current->transform(), true);
  auto* list = group->AddComponent<WayPoint>();
  if (!list->waypoints) list->waypoints.emplace(4);
  auto& points = *list->waypoints;
  int i = 0;
  for (const auto& c : ChildrenOf(jt)) {
    sph::GameObject* p = sph::CreateObject("p" + std::to_string(group->transform()->ChildCount()), group->transform());
    p->transform()->SetPosition(Position(c));
    if (static_cast<size_t>(i) >= points.size()) points.resize(static_cast<size_t>(i) + 1);
    points[static_cast<size_t>(i)] = p;
    ++i;
  }
  current->GetComponent<WayPointContro>()->waypoint = list;
}

void Maker::MakeBall(const CourseJson& jt) {
  sph::GameObject* group = GroupObject(jt, current->transform(), true);
  group->SetTag(jt.at("name").get<std::string>());
  for (const auto& c : ChildrenOf(jt))
    Place(balls[static_cast<size_t>(GetIndex(c.at("tag").get<int>()))], group->transform(), c);
}

void Maker::MakeFinish(const CourseJson& jt) {
  sph::GameObject* area = sph::Instantiate(finishArea, current->transform());
  area->SetName(jt.at("name").get<std::string>());
  area->SetTag(jt.at("tag").get<std::string>());
  area->transform()->SetPosition(Position(jt));
  for (const auto& c : ChildrenOf(jt)) Place(road, area->transform(), c);
}

void Maker::MakeThorn(const CourseJson& jt) {
  sph::GameObject* group = GroupObject(jt, current->transform(), true);
  for (const auto& c : ChildrenOf(jt)) Place(thorn, group->transform(), c);
}

void Maker::MakeBridge(const CourseJson& jt) {
  sph::GameObject* group = GroupObject(jt, current->transform(), true);
  for (const auto& c : ChildrenOf(jt)) Place(pipe, group->transform(), c);
}

void Maker::MakeRoll(const CourseJson& jt) {
  sph::GameObject* group = GroupObject(jt, current->transform(), false);
  for (const auto& c : ChildrenOf(jt)) {
    sph::GameObject* stone = Place(rollBall, group->transform(), c);
    auto distance = c.find("distance");
    if (distance == c.end()) continue;
    sph::GameObject* trigger = sph::Instantiate(rollBallTrigger, group->transform());
    trigger->transform()->SetPosition({0.0f, 4.0f, distance->get<float>()});
    if (auto* manager = trigger->GetComponentInChildren<NewRoadManager>(true)) {
      manager->roll = stone;
    } else {
      sph::Log::Warning("Maker.MakeRoll: the stone trigger template has no NewRoadManager; the stone stays put");
    }
  }
}

void Maker::MakeTrack(const CourseJson& jt) {
  sph::GameObject* group = GroupObject(jt, current->transform(), false);
  for (const auto& c : ChildrenOf(jt)) Place(track, group->transform(), c);
}

int Maker::GetIndex(int tag) {
  auto it = ballMap.find(tag);
  return it == ballMap.end() ? -1 : it->second;
}

int Maker::getMapCount() {
  sph::Log::Info("--Maker.getMapCount()--1-->" + std::to_string(fileCounter));
  if (fileCounter == -1) {
    // Counted without reading the texts, so nothing is left cached.
    const int count = MapReader::CountMapResources();
    sph::Log::Info("--Maker.getMapCount()--2-->" + std::to_string(count) + "," + std::to_string(STATIC_LEVEL));
    fileCounter = count + STATIC_LEVEL;
  }
  return fileCounter;
}
