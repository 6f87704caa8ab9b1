/*
 * Turns course data into a scene: MakeCoursePrefab wraps a course in a prefab whose builder runs
 * BuildCourse on the root object. That creates the named groups, lays waypoints and road, then
 * places balls, finish, hazards, event walls and revive points. Centreline points are 2D, with the
 * second component used as world z, and most items give their x as an offset from the centre at
 * their z. Built-in courses come from text resources, with a fallback course when loading or
 * parsing fails.
 */
#include "CourseBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "RunnerPrefabs.h"
#include "level/Maker.h"
#include "level/WayPoint.h"
#include "level/WayPointContro.h"
#include "level/NewRoadManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "runner/ResLiveManager.h"

namespace {

using sph::GameObject;
using sph::Transform;

GameObject* Group(GameObject& root, const char* name) { return sph::CreateObject(name, root.transform()); }

GameObject* Place(const sph::Prefab& prefab, GameObject* group, glm::vec3 pos, glm::vec3 euler, glm::vec3 scale) {
  GameObject* o = sph::Instantiate(prefab, group->transform());
  o->transform()->SetPosition(pos);
  o->transform()->SetLocalEulerAngles(euler);
  o->transform()->SetLocalScale(scale);
  return o;
}

float BallScale(int value) {
  auto it = Maker::ballSize.find(value);
  return it != Maker::ballSize.end() ? it->second : 2.4f;  // 2048 is a little larger than 1024
}

// Road laid along the centreline: every stretch between two corners (the
// first one reaching back behind the start, the last one running on past the
// line) minus the whole-road gaps and pipes, as cubes for the eye and one box
// per piece for the ball to roll on. Where a hole takes part of the road, the
// piece beside it is laid as strips across the road, each with its own box.
void LayRoad(const CourseData& c, GameObject* cubes, GameObject* collision) {
  using Span = CourseData::Span;
  std::vector<glm::vec2> pts = c.path;
  {
    // Dividing by d.y makes the setback exact in z, not along the slope: with d = (0.6, 0.8) and a
    // setback of 8, the start moves by (-6, -8). The first stretch must advance in z, since d.y of
    // zero would divide by zero.
    glm::vec2 d = glm::normalize(c.path[1] - c.path[0]);
    pts.front() = c.path[0] - d * (CourseBuilder::ROAD_BEFORE_START / d.y);
  }
  static_assert(CourseBuilder::ROAD_AFTER_FINISH == RunnerPrefabs::STAIR_START, "the road ends where the stair starts");
  pts.back().y += CourseBuilder::ROAD_AFTER_FINISH;
  // Full gaps and pipes take the whole road away over their z span; partial gaps only split it
  // here and lose their width later, strip by strip.
  std::vector<Span> holes;
  std::vector<CourseData::Gap> sideHoles;
  for (const auto& g : c.gaps) {
    if (g.Full())
      holes.push_back({g.from, g.to});
    else
      sideHoles.push_back(g);
  }
  for (const auto& p : c.pipes) holes.push_back({p.from, p.to});

  // Splits `pieces` (spans in z) at the ends of every span in `cuts`;
  // `remove` drops the parts inside them.
  auto cut = [](std::vector<Span> pieces, const auto& cuts, bool remove) {
    // Cutting 0 to 10 by 4 to 6 leaves 0-4 and 6-10 with `remove`, or 0-4, 4-6 and 6-10 without.
    // Spans that merely touch count as apart, so no empty pieces appear.
    for (const auto& h : cuts) {
      std::vector<Span> next;
      for (const auto& p : pieces) {
        if (h.to <= p.from || h.from >= p.to) {
          next.push_back(p);
          continue;
        }
        if (h.from > p.from) next.push_back({p.from, h.from});
        if (!remove) next.push_back({std::max(p.from, h.from), std::min(p.to, h.to)});
        if (h.to < p.to) next.push_back({h.to, p.to});
      }
      pieces = next;
    }
    return pieces;
  };

  const float cubeLen = Maker::ROAD_SIZE;
  const float cubeWidth = 2 * RunnerPrefabs::ROAD_HALF_WIDTH;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    glm::vec2 a = pts[i], b = pts[i + 1];
    // After the second cut each piece lies wholly inside or wholly outside any side hole, so the
    // overlap test below decides for its full length.
    std::vector<Span> pieces = cut(cut({{a.y, b.y}}, holes, true), sideHoles, false);
    glm::vec2 dir = glm::normalize(b - a);
    // A quarter turn clockwise: heading (0, 1) gives right (1, 0).
    glm::vec2 right(dir.y, -dir.x);
    float yaw = glm::degrees(std::atan2(dir.x, dir.y));
    float perZ = 1.0f / dir.y;  // length along the stretch per unit of z
    for (const auto& p : pieces) {
      float len = (p.to - p.from) * perZ;
      if (len < 0.5f) continue;
      // Strips across the road: the whole width unless holes take part of it.
      std::vector<Span> strips{{-RunnerPrefabs::ROAD_HALF_WIDTH, RunnerPrefabs::ROAD_HALF_WIDTH}};
      for (const auto& h : sideHoles)
        if (h.from < p.to && h.to > p.from) strips = cut(strips, std::vector<Span>{{h.left, h.right}}, true);
      glm::vec2 start = a + dir * ((p.from - a.y) * perZ);
      // Enough cubes to cover the piece, overlapped so that the last ends flush. For a len of 2.5
      // cubes, ceil(2.49) gives 3, step is 0.75 of a cube and the centres fall at 0.5, 1.25 and 2.
      // The 0.01 keeps a rounding excess from adding a cube.
      int n = std::max(1, static_cast<int>(std::ceil(len / cubeLen - 0.01f)));
      float step = n > 1 ? (len - cubeLen) / static_cast<float>(n - 1) : 0.0f;
      // A piece shorter than one cube gets a shortened cube, so it does not cover the holes either side.
      float lengthScale = std::min(1.0f, len / cubeLen);
      // At a bend (not at a hole) the box reaches on by half the road's width
      // so the outer corner is covered.
      float extendBack = (i > 0 && p.from == a.y) ? RunnerPrefabs::ROAD_HALF_WIDTH : 0.0f;
      // Exact float equality works here because cut copies end values unchanged, so a piece that
      // still ends at b.y was not shortened by a hole.
      float extendOn = (i + 2 < pts.size() && p.to == b.y) ? RunnerPrefabs::ROAD_HALF_WIDTH : 0.0f;
      float from = -extendBack, to = len + extendOn;
      for (const auto& s : strips) {
        float width = s.to - s.from;
        if (width < 0.5f) continue;
        glm::vec2 side = right * ((s.from + s.to) / 2);
        for (int k = 0; k < n; ++k) {
          float along = n > 1 ? cubeLen / 2 + step * static_cast<float>(k) : len / 2;
          glm::vec2 at = start + side + dir * along;
          Place(RunnerPrefabs::Get().roadPlain, cubes, {at.x, 0, at.y}, {0, yaw, 0},
                RunnerPrefabs::ROAD_CUBE_SCALE * glm::vec3(width / cubeWidth, 1.0f, lengthScale));
        }
        // With only one end extended the box is no longer centred on the piece, so its middle
        // comes from the extended ends.
        glm::vec2 mid = start + side + dir * ((from + to) / 2);
        GameObject* box = sph::CreateObject("RoadRun", collision->transform());
        box->transform()->SetPosition({mid.x, 0, mid.y});
        box->transform()->SetLocalEulerAngles({0, yaw, 0});
        box->AddComponent<sph::BoxCollider>()->SetSize({width, 3.2f, to - from});
      }
    }
  }
}

// Uses the same atan2 as LayRoad, so walls and tracks turn with the road.
float YawAt(const CourseData& c, float z) {
  size_t i = c.StretchAt(z);
  glm::vec2 d = c.path[i + 1] - c.path[i];
  return glm::degrees(std::atan2(d.x, d.y));
}

void BuildCourse(const CourseData& c, GameObject& root) {
  const RunnerPrefabs& P = RunnerPrefabs::Get();
  auto* contro = root.AddComponent<WayPointContro>();
  contro->leftStar = c.stars[0];
  contro->middleStar = c.stars[1];
  contro->rightStar = c.stars[2];

  GameObject* cubes = Group(root, "PathCube");
  GameObject* way = Group(root, "wayPoints");
  GameObject* enemies = Group(root, "EnemyList");
  enemies->SetTag("EnemyList");
  GameObject* finishGroup = Group(root, "FinishArea");
  GameObject* obstacles = Group(root, "Obstacles");
  GameObject* pipes = Group(root, "Pipes");
  GameObject* rolls = Group(root, "rolls");
  GameObject* tracks = Group(root, "tracks");
  GameObject* sections = Group(root, "Sections");
  GameObject* revives = Group(root, "ResLives");
  GameObject* collision = Group(root, "RoadCollision");

  // Waypoints: every corner, then the run-out past the line.
  auto* list = way->AddComponent<WayPoint>();
  // waypoints must hold a list before the push_back calls below can reach into it.
  list->waypoints.emplace();
  std::vector<glm::vec2> pts = c.path;
  // The run-out keeps the finish's x, so the last leg runs straight along z.
  pts.push_back({c.path.back().x, c.FinishZ() + CourseBuilder::RUN_OUT});
  for (size_t i = 0; i < pts.size(); ++i) {
    GameObject* p = sph::CreateObject("p" + std::to_string(i), way->transform());
    p->transform()->SetPosition({pts[i].x, CourseBuilder::WAY_Y, pts[i].y});
    list->waypoints->push_back(sph::Ref<GameObject>(p));
  }
  contro->waypoint = sph::Ref<WayPoint>(list);

  LayRoad(c, cubes, collision);

  for (const auto& b : c.balls) {
    // Prefabs are indexed by power of two: 2 gives 0, 8 gives 2 and 2048 gives 10. A value of 1
    // would give -1, so values must start at 2.
    auto k = static_cast<size_t>(std::log2(b.value) - 1);
    Place(P.balls[k], enemies, {c.CentreX(b.z) + b.x, CourseBuilder::BALL_Y, b.z}, {35, 0, 0},
          glm::vec3(BallScale(b.value)));
  }
  GameObject* finish = Place(P.finishArea, finishGroup, {c.path.back().x, CourseBuilder::FINISH_Y, c.FinishZ()},
                             {0, 0, 0}, glm::vec3(1));
  finish->SetName("FinishArea");
  for (const auto& s : c.saws)
    Place(P.thorn, obstacles, {c.CentreX(s.z) + s.x, CourseBuilder::SAW_Y, s.z}, {-90, 0, 0}, glm::vec3(41.4f));
  for (const auto& p : c.pipes) {
    // Only the z scale follows the span: two PIPE_SIZE give units 2 and a z scale of 60, beside 30
    // for x and y.
    float units = (p.to - p.from) / Maker::PIPE_SIZE;
    for (float x : p.xs)
      Place(P.pipe, pipes, {c.CentreX(p.to) + x, CourseBuilder::PIPE_Y, p.to}, {0, 0, 0},
            {30.0f, 30.0f, units * 30.0f});
  }
  for (const auto& s : c.stones) {
    // Raised by half its size to rest on the road: size 3 puts it 1.5 above ROAD_TOP.
    GameObject* stone = Place(P.rollBall, rolls, {c.CentreX(s.z) + s.x, RunnerPrefabs::ROAD_TOP + s.size / 2, s.z},
                              {0, 0, 0}, glm::vec3(s.size));
    if (s.trigger) {
      GameObject* t = Place(P.rollBallTrigger, rolls, {c.CentreX(*s.trigger), 4.0f, *s.trigger},
                            {0, YawAt(c, *s.trigger), 0}, glm::vec3(1));
      // The stone is built before its trigger because the trigger's manager is handed a reference
      // to it.
      if (auto* m = t->GetComponentInChildren<NewRoadManager>(true)) m->roll = sph::Ref<GameObject>(stone);
    }
  }
  for (const auto& t : c.tracks)
    Place(P.track, tracks, {c.CentreX(t.z) + t.x, CourseBuilder::TRACK_Y, t.z}, {0, YawAt(c, t.z), 0},
          {t.width, t.height, t.length});
  for (const auto& s : c.sections) {
    GameObject* w = Place(P.eventWall, sections, {c.CentreX(s.z), 4.0f, s.z}, {0, YawAt(c, s.z), 0}, glm::vec3(1));
    w->SetName(s.name);
  }
  revives->AddComponent<ResLiveManager>();
  for (size_t i = 0; i < c.revives.size(); ++i) {
    float z = c.revives[i];
    GameObject* r = Place(P.eventResLive, revives, {c.CentreX(z), 4.0f, z}, {0, YawAt(c, z), 0}, glm::vec3(1));
    r->SetName("ResLive" + std::to_string(i));
  }
}

}  // namespace

// The lambda captures the course by value, so the prefab can be built after the caller's data is
// gone.
sph::Prefab CourseBuilder::MakeCoursePrefab(const CourseData& data, int index) {
  return sph::Prefab("Course" + std::to_string(index), "PathCreator", 0,
                     [data](GameObject& root) { BuildCourse(data, root); });
}

CourseData CourseBuilder::LoadCourseSpec(int index) {
  std::string path = "courses/" + std::to_string(index);
  std::optional<std::string> text = sph::Resources::LoadText(path);
  CourseData data;
  std::string error;
  if (!text) {
    sph::Log::Error(path + ": built-in course missing; a plain course stands in");
    return FallbackCourse();
  }
  bool ok = ParseCourse(*text, path, data, error);
  // Released before `ok` is tested so that a failed parse gives the resource back too.
  sph::Resources::Release(path);
  if (!ok) {
    sph::Log::Error(error + "; a plain course stands in");
    return FallbackCourse();
  }
  return data;
}

std::vector<sph::Prefab> CourseBuilder::LoadBuiltInCourses() {
  std::vector<sph::Prefab> out;
  // Entry i is course i, fallback or not, so positions stay aligned with course numbers.
  for (int i = 0; i < Maker::STATIC_LEVEL; ++i) out.push_back(MakeCoursePrefab(LoadCourseSpec(i), i));
  return out;
}
