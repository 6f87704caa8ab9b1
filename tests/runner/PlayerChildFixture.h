/*
 * Lets tests feed contacts straight to the ball's rules and read the outcome. Touch and Enter go
 * to the PlayerChild of the ball that player->childBallID names, so that index and the one shown
 * ball have to be set together, which SetBall does. Results are read from the player, the pool and
 * the recorded events, sounds and buzzes; those records are reached through static calls, so the
 * constructor clears them once the scene has run its first frame. Seconds moves time on for rules
 * that finish later.
 */
#pragma once
// A small runner scene for the ball's rules: analytics (ready), a controller
// that is never started (so no screens or preview are needed), the object
// pool with pieces and roadside balls of every value, two cameras, and the
// player with its holder of 11 balls. Components wake after the whole scene
// is built, as in a scene load. Frames are stepped by hand.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "analytics/GameFirebase.h"
#include "core/ObjectPooler.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/media/AudioLibrary.h"
#include "platform/media/AudioRecord.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Vibration.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/VirtualCamera.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "runner/Enemy.h"
#include "runner/GameManager.h"
#include "runner/Player.h"
#include "runner/PlayerChild.h"

namespace ball_test {

inline std::string ValueTag(int index) { return std::to_string(Player::SCORE_BALL[static_cast<size_t>(index)]); }

inline sph::Prefab BallPrefab(std::string name, std::string tag, int layer, bool roadside) {
  return sph::Prefab(std::move(name), std::move(tag), layer, [roadside](sph::GameObject& root) {
    root.AddComponent<sph::Rigidbody>();
    root.AddComponent<sph::SphereCollider>();
    if (roadside) root.AddComponent<Enemy>();
  });
}

struct BallScene {
  sph::Engine engine;
  GameManager* gm = nullptr;
  Player* player = nullptr;
  ObjectPooler* pool = nullptr;
  sph::Transform* holder = nullptr;
  std::array<sph::GameObject*, 11> balls{};
  std::array<sph::GameObject*, 2> cams{};
  sph::GameObject* finishObject = nullptr;

  static constexpr float BALL_HEIGHT = 6.0f;  // ball 2's local y in the holder

  BallScene() {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    sph::AnalyticsSdk::Reset();
    sph::AnalyticsSdk::Configure({sph::AnalyticsDependencyStatus::Available(), 0.0, false});
    // Without gravity a loose body keeps its height, so the velocities a test measures come from
    // the rules alone.
    sph::Physics::SetGravity(glm::vec3(0.0f));
    for (const char* clip : {"obstacle", "upgrade", "hit"}) sph::AudioLibrary::Register({clip, 0.2f});

    engine.BeginBuild();
    auto* analytics = sph::CreateObject("Firebase");
    analytics->AddComponent<FirebaseManager>();
    analytics->AddComponent<GameFirebase>();

    auto* controller = sph::CreateObject("GameManager");
    gm = controller->AddComponent<GameManager>();
    for (int i = 0; i < 2; ++i) {
      cams[static_cast<size_t>(i)] = sph::CreateObject("vCam" + std::to_string(i));
      gm->vCam[static_cast<size_t>(i)] = cams[static_cast<size_t>(i)]->AddComponent<sph::VirtualCamera>();
    }
    // Only camera 0 starts active; the finish and water tests look for the change to camera 1.
    cams[1]->SetActive(false);

    auto* poolObject = sph::CreateObject("ObjectPooler");
    pool = poolObject->AddComponent<ObjectPooler>();
    for (int k = 0; k < 11; ++k) {
      pool->itemsToPool.push_back({1, BallPrefab("piece", ValueTag(k), sph::Layers::PLAYER_BALL_NO_SCRIPT, false), {}, false});
      pool->itemsToPool.push_back({0, BallPrefab("roadside", ValueTag(k), sph::Layers::ENEMY, true), {}, true});
      pool->itemsToPool.back().shouldExpand = true;
    }

    auto* playerObject = sph::CreateObject("Player");
    player = playerObject->AddComponent<Player>();
    holder = sph::CreateObject("holder", playerObject->transform())->transform();
    finishObject = sph::CreateObject("finishShow", playerObject->transform());
    finishObject->SetActive(false);
    for (int k = 0; k < 11; ++k) {
      sph::GameObject* ball = sph::CreateObject("ball" + ValueTag(k), holder);
      ball->SetTag(ValueTag(k));
      ball->SetLayer(sph::Layers::PLAYER_BALL);
      // The swap tests look at child 0 of the ball that appears, so each ball needs at least one
      // child.
      sph::CreateObject("deco", ball->transform());
      auto* rb = ball->AddComponent<sph::Rigidbody>();
      // Kinematic, so physics does not push the ball about. Tests that need it to move or to be
      // thrown switch this off for their ball.
      rb->SetIsKinematic(true);
      ball->AddComponent<sph::SphereCollider>();
      auto* child = ball->AddComponent<PlayerChild>();
      child->obstacleAudio = Audio(*ball, "obstacle");
      child->upgradeAudio = Audio(*ball, "upgrade");
      child->hitAudio = Audio(*ball, "hit");
      ball->SetActive(k == 0);
      balls[static_cast<size_t>(k)] = ball;
    }
    engine.EndBuild();
    // The controller's own start (home page, preview flight) is not part of
    // these rules: it stays switched off, its operations still answer.
    gm->SetEnabled(false);
    // The player is off too: it would otherwise roll and ease its speed between steps, and the
    // speeds set by a test could not be compared exactly.
    player->SetEnabled(false);
    // The rules depend on this flag, for example a stair throws no ball once the game is stopped,
    // so the run has to count as going on.
    gm->_isStopped = false;
    engine.Frame(1.0 / 60.0);  // pool copies made, analytics ready
    sph::AnalyticsSdk::ClearLoggedEvents();
    sph::AudioRecord::Clear();
    sph::Vibration::Clear();
  }

  ~BallScene() { sph::AnalyticsSdk::Reset(); }

  static sph::AudioSource* Audio(sph::GameObject& ball, const char* clip) {
    auto* source = ball.AddComponent<sph::AudioSource>();
    source->SetClip(clip);
    return source;
  }

  // Shows ball `index` as the player's ball (what a run would have reached).
  sph::GameObject& SetBall(int index) {
    // Hides all balls first so that exactly one is shown at the end. The player's score is not
    // touched here; it changes when a rule changes the value.
    for (auto* b : balls) b->SetActive(false);
    sph::GameObject* b = balls[static_cast<size_t>(index)];
    b->transform()->SetLocalPosition({0.0f, BALL_HEIGHT, 0.0f});
    b->SetActive(true);
    player->childBallID = index;
    return *b;
  }
  // Follows childBallID, which a merge raises at once. Until the swap is over this is the next
  // ball, still hidden, and Touch and Enter reach its rules rather than those of the ball on show.
  sph::GameObject& Ball() { return *balls[static_cast<size_t>(player->childBallID)]; }
  PlayerChild& BallRules() { return *Ball().GetComponent<PlayerChild>(); }

  void Touch(sph::GameObject& other) {
    // Only the other object is filled in; the remaining contact data keeps its defaults.
    sph::Collision c;
    c.gameObject = &other;
    BallRules().OnCollisionEnter(c);
  }
  void Enter(sph::GameObject& trigger) { BallRules().OnTriggerEnter(trigger); }

  // The layer also decides the components: with ENEMY the ball gets its Enemy script, with another
  // layer it is a bare ball carrying the same tag.
  sph::GameObject& Roadside(const std::string& tag, glm::vec3 position, int layer = sph::Layers::ENEMY) {
    sph::GameObject* o = sph::Instantiate(BallPrefab("roadside" + tag, tag, layer, layer == sph::Layers::ENEMY));
    o->transform()->SetPosition(position);
    return *o;
  }
  sph::GameObject& Trigger(const std::string& name, const std::string& tag, int layer = sph::Layers::DEFAULT) {
    sph::GameObject* o = sph::CreateObject(name);
    o->SetTag(tag);
    o->SetLayer(layer);
    o->AddComponent<sph::BoxCollider>()->SetIsTrigger(true);
    return *o;
  }

  void Seconds(double s) { engine.RunFor(s, 1.0 / 60.0); }

  static std::vector<sph::AnalyticsSdk::LoggedEvent> Events(const std::string& name) {
    std::vector<sph::AnalyticsSdk::LoggedEvent> out;
    for (auto& e : sph::AnalyticsSdk::LoggedEvents())
      if (e.name == name) out.push_back(e);
    return out;
  }
  static std::optional<std::string> Param(const sph::AnalyticsSdk::LoggedEvent& e, const std::string& name) {
    for (auto& p : e.parameters)
      if (p.name == name) return p.value;
    return std::nullopt;
  }
  // The fail page reports sent so far, by reason.
  static std::vector<std::string> FailReasons() {
    // Looks only at page_fail events whose m_name is "show". One without an m_value is listed as
    // "?", so it still makes a comparison fail instead of vanishing.
    std::vector<std::string> out;
    for (auto& e : Events("page_fail"))
      if (Param(e, "m_name") == "show") out.push_back(Param(e, "m_value").value_or("?"));
    return out;
  }
  // The layer test keeps out roadside balls of the same value, which share the pool and the tag. A
  // piece that has been switched off again no longer counts, so nullptr can mean it has gone as
  // well as that none flew off.
  sph::GameObject* ActivePiece(const std::string& tag) const {
    for (auto& ref : pool->pooledObjects)
      if (ref && ref->activeInHierarchy() && ref->layer() == sph::Layers::PLAYER_BALL_NO_SCRIPT && ref->tag() == tag)
        return ref.Get();
    return nullptr;
  }
};

}  // namespace ball_test
