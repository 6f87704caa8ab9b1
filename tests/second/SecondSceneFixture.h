#pragma once
// A fresh engine with every scene registered and "SecondScene" loaded from an
// in-memory settings store, stepped until every Awake and Start has run, and
// helpers to stand the ball in a state and touch it with made-up objects.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UiTester.h"
#include "scenes/SceneRegistry.h"
#include "second/SecondGameManager.h"
#include "second/SecondPlayer.h"
#include "second/SecondPlayerChild.h"

namespace second_test {

class SecondSceneFixture : public ::testing::Test {
 protected:
  void Load(const std::vector<std::pair<std::string, int>>& settings = {}, int frames = 3) {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    for (const auto& [key, value] : settings) sph::Prefs::SetInt(key, value);
    SceneRegistry::RegisterAll(engine);
    engine.LoadSceneNow("SecondScene");
    engine.RunFrames(frames, DT);
    gm = SecondGameManager::Instance.Get();
    player = SecondPlayer::Instance.Get();
  }
  void Seconds(double s) { engine.RunFor(s, DT); }
  static bool Shown(const std::string& name) {
    sph::GameObject* o = sph::UiTester::FindControl(name);
    return o && o->activeInHierarchy();
  }
  std::string Scene() { return engine.ActiveScene().name(); }

  // Makes ball `index` the shown one, as a run would have.
  sph::GameObject& Show(int index) {
    player->CurrentBall()->SetActive(false);
    player->childBallID = index;
    player->CurrentBall()->SetActive(true);
    return *player->CurrentBall();
  }
  sph::GameObject& Ball() { return *player->CurrentBall(); }
  SecondPlayerChild& Child() { return *player->CurrentBall()->GetComponent<SecondPlayerChild>(); }
  void Touch(sph::GameObject& other) {
    sph::Collision c;
    c.gameObject = &other;
    Child().OnCollisionEnter(c);
  }
  // A plain object with a tag and layer, `offset` from the shown ball.
  sph::GameObject& Thing(const std::string& tag, int layer = sph::Layers::DEFAULT, glm::vec3 offset = {2, 0, 0}) {
    sph::GameObject* o = sph::CreateObject("Thing_" + tag);
    o->SetTag(tag);
    o->SetLayer(layer);
    o->transform()->SetPosition(Ball().transform()->Position() + offset);
    return *o;
  }
  // A roadside ball with a body, `offset` from the shown ball.
  sph::GameObject& RoadsideBall(const std::string& value, glm::vec3 offset = {2, 0, 0}) {
    sph::GameObject& o = Thing(value, sph::Layers::ENEMY, offset);
    o.AddComponent<sph::SphereCollider>();
    o.AddComponent<sph::Rigidbody>()->SetUseGravity(false);
    return o;
  }

  static constexpr double DT = 1.0 / 60.0;
  sph::Engine engine;
  sph::LogCapture log;
  SecondGameManager* gm = nullptr;
  SecondPlayer* player = nullptr;
};

}  // namespace second_test
