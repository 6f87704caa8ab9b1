/*
 * Checks how the player chooses its course, rolls along it, steers its holder and works out its
 * stars. PlayerScene builds controller, course builder and player on an empty in-memory store and
 * runs one frame, so the stored course and the builder's templates have to go in through its
 * constructor; everything else is set on the finished scene. Scripted input and fixed steps of
 * 1/60 s make positions and speeds predictable. Maker::fileCounter and the resource root outlive a
 * scene, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/PrefKeys.h"
#include "level/Maker.h"
#include "level/WayPoint.h"
#include "level/WayPointContro.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "runner/GameManager.h"
#include "runner/Player.h"

namespace {

// A built-in course: a root tagged "PathCreator" with its waypoint list as
// children. The second waypoint is higher than the first: the ball must not
// climb toward it.
sph::Prefab Course(std::string name) {
  return sph::Prefab(std::move(name), "PathCreator", 0, [](sph::GameObject& root) {
    auto* list = sph::CreateObject("waypoints", root.transform());
    auto* wp = list->AddComponent<WayPoint>();
    const glm::vec3 points[] = {{0, 0, 0}, {0, 5, 50}, {10, 0, 100}};
    for (const glm::vec3& p : points) sph::CreateObject("w", list->transform())->transform()->SetPosition(p);
    root.AddComponent<WayPointContro>()->waypoint = wp;
  });
}

struct PlayerScene {
  sph::Engine engine;
  std::shared_ptr<sph::ScriptedInput> input = std::make_shared<sph::ScriptedInput>();
  GameManager* gm = nullptr;
  Player* player = nullptr;
  sph::Transform* holder = nullptr;
  sph::GameObject* ball = nullptr;

  explicit PlayerScene(std::optional<int> storedCourse = std::nullopt,
                       const std::function<void(Maker&)>& equipBuilder = nullptr) {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    // Written before the player is created, because the index is read as the scene starts. Without
    // an argument the key stays unset.
    if (storedCourse) sph::Prefs::SetInt(PrefKeys::PATHCREATORID, *storedCourse);
    engine.SetInputSource(input);
    engine.BeginBuild();
    gm = sph::CreateObject("GameManager")->AddComponent<GameManager>();
    Maker* maker = sph::CreateObject("Maker")->AddComponent<Maker>();
    if (equipBuilder) equipBuilder(*maker);
    auto* playerObject = sph::CreateObject("Player");
    player = playerObject->AddComponent<Player>();
    // Each course is named after its index, which is how a test tells which one was laid.
    for (int i = 0; i < Player::STATIC_COURSES; ++i) player->pathCreator.push_back(Course("course" + std::to_string(i)));
    // Set before the scene wakes: the movement test expects originSpeed to be 12 without ever
    // setting it.
    player->_speed = 12.0f;
    player->_rotationSpeed = 12.0f;
    holder = sph::CreateObject("holder", playerObject->transform())->transform();
    ball = sph::CreateObject("ball2", holder);
    ball->transform()->SetLocalPosition({0, 6, 0});
    engine.EndBuild();
    gm->SetEnabled(false);  // its home page and preview are not part of these rules
    gm->_isStopped = false;
    // The player has already rolled for one frame when a test begins, so expected distances have
    // to include it.
    engine.Frame(1.0 / 60.0);
  }

  void Frames(int n) { engine.RunFrames(n, 1.0 / 60.0); }
};

}  // namespace

TEST(PlayerSteering, DragMovesTheHolderTowardTheClampedLateralPosition) {
  struct Case {
    float start;
    float dragPixels;  // the screen is 720 wide: 36 pixels per unit
    float wanted;
  };
  // At 36 pixels per unit, 360 px asks for 5 + 10 = 15 and is cut to 7, and -720 px asks for -6 -
  // 20 = -26 and is cut to -7. The other two stay inside the limits.
  const Case cases[] = {
      {5.0f, 360.0f, 7.0f},    // asks for 15
      {0.0f, -180.0f, -5.0f},
      {-6.0f, -720.0f, -7.0f},  // asks for -26
      {2.0f, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start << " by " << c.dragPixels << " px");
    PlayerScene s;
    // x and z are given odd values so that the last two checks can show that steering changes y
    // alone.
    s.holder->SetLocalPosition({0.25f, c.start, -0.5f});
    s.input->Press({300.0f, 600.0f});
    s.Frames(1);
    EXPECT_NEAR(s.holder->LocalPosition().y, c.start, 1e-5f);
    // The pointer also moves 40 px vertically, which must have no effect on the holder.
    s.input->MoveTo({300.0f + c.dragPixels, 640.0f});
    s.Frames(1);
    // The first frame covers 9 % of the way to the clamped target: from 5 toward 7 the holder
    // reaches 5 + 2 × 0.09 = 5.18.
    EXPECT_NEAR(s.holder->LocalPosition().y, c.start + (c.wanted - c.start) * 0.09f, 1e-4f);
    float extreme = 0.0f;
    // Looks at the position after each frame, since an overshoot that later settles back to 7
    // would not show at the end.
    for (int i = 0; i < 240; ++i) {
      s.Frames(1);
      extreme = std::max(extreme, std::abs(s.holder->LocalPosition().y));
    }
    EXPECT_NEAR(s.holder->LocalPosition().y, c.wanted, 1e-3f);
    EXPECT_LE(extreme, 7.0f);
    EXPECT_EQ(s.holder->LocalPosition().x, 0.25f);
    EXPECT_EQ(s.holder->LocalPosition().z, -0.5f);
  }
}

TEST(PlayerSteering, ANewDragStartsFromWhereTheBallIs) {
  PlayerScene s;
  s.input->Press({100.0f, 600.0f});
  s.input->MoveTo({280.0f, 600.0f});  // +5
  s.Frames(300);
  s.input->Release();
  // The drag is measured from this press and from the 5 reached so far, so 36 px back gives 4.
  // Measured from the first press at 100, the pointer at 564 would ask for nearly 13 and end at
  // the limit of 7.
  s.input->Press({600.0f, 600.0f});
  s.input->MoveTo({564.0f, 600.0f});  // −1 from 5
  s.Frames(300);
  EXPECT_NEAR(s.holder->LocalPosition().y, 4.0f, 1e-3f);
}

TEST(PlayerMovement, RollsTowardTheWaypointAtItsSpeedWithoutClimbing) {
  PlayerScene s;
  EXPECT_FLOAT_EQ(s.player->originSpeed, 12.0f);
  s.Frames(60);
  const glm::vec3 p = s.player->transform()->Position();
  EXPECT_NEAR(p.z, 12.0f * 61.0f / 60.0f, 1e-3f);  // the first frame counted too
  EXPECT_EQ(p.y, 0.0f);
  // The counter runs 3.7 ahead of the distance rolled: 61 frames at speed 12 make 12.2, so it
  // stands at 15.9.
  EXPECT_NEAR(s.player->_distanceTravelled, 3.7f + 12.0f * 61.0f / 60.0f, 1e-3f);
  EXPECT_GT(glm::length(glm::vec3(s.ball->transform()->LocalEulerAngles())), 0.0f) << "the ball spins";
}

TEST(PlayerMovement, SpeedEasesBackToCruising) {
  PlayerScene s;
  s.player->_speed = 20.0f;
  s.Frames(1);
  // The gap to originSpeed shrinks by 4/60 of itself in a frame: 20 - 8 × 4/60 is about 19.47.
  // After 180 more frames much less than 0.001 of the 8 is left.
  EXPECT_NEAR(s.player->_speed, 20.0f + (12.0f - 20.0f) * 4.0f / 60.0f, 1e-4f);
  s.Frames(180);
  EXPECT_NEAR(s.player->_speed, 12.0f, 1e-3f);
}

TEST(PlayerMovement, StopAndFinishLineTakeAwayWhatTheyShould) {
  struct Case {
    const char* label;
    bool stopped;
    bool finishLine;
    bool rolls;
  };
  const Case cases[] = {{"stopped", true, false, false}, {"past the finish line", false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PlayerScene s;
    s.holder->SetLocalPosition({0.0f, 5.0f, 0.0f});
    s.gm->_isStopped = c.stopped;
    s.gm->_finishLineOn = c.finishLine;
    s.player->SetSpeed(15.0f);
    // Kept different from the 15 set just before, so that easing, if it still ran, would pull the
    // value away from 20.
    s.player->_speed = 20.0f;
    const glm::quat spin = s.ball->transform()->LocalRotation();
    const float z = s.player->transform()->Position().z;
    s.input->Press({100.0f, 600.0f});
    s.input->MoveTo({700.0f, 600.0f});
    s.Frames(30);
    EXPECT_EQ(s.holder->LocalPosition().y, 5.0f) << "no steering";
    EXPECT_EQ(s.player->_speed, 20.0f) << "no speed easing";
    EXPECT_EQ(s.player->transform()->Position().z > z, c.rolls);
    EXPECT_EQ(s.ball->transform()->LocalRotation() != spin, c.rolls);
  }
}

TEST(PlayerCourse, StoredIndexPickedWithinTheMapCountAndKeptWhenOutside) {
  struct Case {
    int stored;
    int mapCount;
    int index;    // the player's course index afterwards
    int playing;  // the built-in course laid
  };
  // 12 with 10 courses plays course 0 as course 0; 30 within 40 courses names
  // a map resource that does not exist: the builder refuses it, course 0 is
  // laid, and the index stays 30 so the cycle goes on from there. The stored
  // key is left alone in every case.
  const Case cases[] = {{3, 10, 3, 3}, {12, 10, 0, 0}, {30, 40, 30, 0}, {-4, 10, 0, 0}};
  const int savedCount = Maker::fileCounter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Has to be set before the scene is built, as the stored index is compared with it when the
    // player starts.
    Maker::fileCounter = c.mapCount;
    PlayerScene s(c.stored);
    EXPECT_EQ(s.player->pathCreatorID, c.index);
    sph::GameObject* course = sph::GameObject::FindWithTag("PathCreator");
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->name(), "course" + std::to_string(c.playing));
    EXPECT_EQ(s.player->wayPointContro.Get(), course->GetComponent<WayPointContro>());
    // The fallback of -100 is none of the stored values, so a key that had been removed would fail
    // the check.
    EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::PATHCREATORID, -100), c.stored);
  }
  Maker::fileCounter = savedCount;
}

TEST(PlayerCourse, WithABuilderTheLastBuiltInIndexLaysItsTemplateAndTheNextBuildsMapNine) {
  // A real builder with stand-in templates and one map resource, number 9:
  // index 7 is still a built-in course, index 8 is the first map course
  // (map resource index + 1), index 9 names map 10, which is missing.
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("sphaera-player-course-" + std::to_string(::getpid()));
  fs::create_directories(root / "MapData");
  std::ofstream(root / "MapData" / "9.json")
      << R"({"data": [{"tag": "start"}, {"tag": "road", "balls": [{"tag": 4, "x": 2, "y": 5}]}, {"tag": "finish", "offset": 1}]})";
  sph::Resources::SetRoot(root);
  const int savedCount = Maker::fileCounter;
  // With a count of 10, the indexes 7, 8 and 9 are all in range, so the course laid depends only
  // on whether a template or a map resource exists for it.
  Maker::fileCounter = 10;

  struct Case {
    int stored;
    const char* course;  // name of the course root the player rolls on
    int index;
  };
  const Case cases[] = {{7, "course7", 7}, {8, "customPath", 8}, {9, "course0", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerScene s(c.stored, [](Maker& maker) {
      auto plain = [](std::string name) { return sph::Prefab(std::move(name), [](sph::GameObject&) {}); };
      maker.road = plain("Road");
      maker.thorn = plain("Saw");
      // 2 << i gives 2, 4, 8 and so on, so each template's name ends in its ball's value.
      for (size_t i = 0; i < maker.balls.size(); ++i) maker.balls[i] = plain("Ball" + std::to_string(2 << i));
      maker.finishArea = sph::Prefab("Finish", [](sph::GameObject& finish) {
        sph::CreateObject("FinishLine", finish.transform());
      });
      maker.pipe = plain("Pipe");
      maker.rollBall = plain("Stone");
      maker.rollBallTrigger = plain("StoneTrigger");
      maker.track = plain("Track");
    });
    EXPECT_EQ(s.player->pathCreatorID, c.index);
    WayPointContro* contro = s.player->wayPointContro.Get();
    ASSERT_NE(contro, nullptr);
    EXPECT_EQ(contro->gameObject()->transform()->Root()->gameObject()->name(), c.course);
    // Matters most for index 9, where building fails first: the fallback course must be the only
    // root with this tag.
    EXPECT_EQ(sph::GameObject::FindGameObjectsWithTag("PathCreator").size(), 1u) << "one course laid";
  }
  Maker::fileCounter = savedCount;
  // The root is put back before the folder goes, so that later tests do not look for resources in
  // a deleted place.
  sph::Resources::SetRoot(SPHAERA_ASSETS_DIR);
  fs::remove_all(root);
}

TEST(PlayerStars, EachStarListIsReachedByAnyOfItsScores) {
  PlayerScene s;
  WayPointContro* contro = s.player->wayPointContro.Get();
  ASSERT_NE(contro, nullptr);
  contro->leftStar = {64};
  contro->middleStar = {512, 128};
  contro->rightStar = {};
  s.player->score = 128;
  s.player->GetStarResult();
  // 128 is above 64, so the left star counts without an exact match. The middle one is earned
  // through its second score although 512 is out of reach, and an empty list earns nothing.
  EXPECT_EQ(contro->starResult, (std::array<bool, 3>{true, true, false}));
}
