#include "level/Maker.h"

#include <iterator>
#include <string>

#include "level/MapValue.h"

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

void Maker::Awake() { Instance = this; }
