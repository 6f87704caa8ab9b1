/*
 * Hides the wall at the start, then on the ball's first contact gathers level, score, course index
 * and section name and hands them to the analytics reporter as one event.
 */
#include "runner/SectionEvent.h"

#include <memory>

#include "analytics/FirebaseManager.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/scene3d/Renderer.h"
#include "runner/GameManager.h"
#include "runner/Player.h"

std::string SectionEvent::EventName(int level) {
  return std::string(FirebaseManager::EventName::LEVEL_SECTION) + "_" + std::to_string(level);
}

void SectionEvent::Start() {
  if (auto* renderer = GetComponent<sph::Renderer>()) renderer->SetEnabled(false);
}

void SectionEvent::OnTriggerEnter(sph::GameObject& other) {
  // Objects on other layers leave flag alone, so they cannot use up the single report.
  if (other.layer() != sph::Layers::PLAYER_BALL || flag) return;
  // Set before the reporter is looked up, so a report dropped for lack of one is not tried again
  // on the next contact.
  flag = true;
  const int level = GameManager::instance ? GameManager::instance->level : 0;
  const Player* player = Player::instance.Get();
  // Without a player the score and the course index are both sent as 0.
  const std::string score = std::to_string(player ? player->score : 0);
  const std::string mapId = std::to_string(player ? player->pathCreatorID : 0);
  const std::string eventName = EventName(level);
  sph::Log::Info("事件墙上报：" + eventName + "，区段：" + name() + "分值：" + score + "，MAP_ID：" + mapId);
  FirebaseManager* reporter = FirebaseManager::instance.Get();
  if (!reporter) {
    sph::Log::Error("SectionEvent: no analytics reporter; \"" + eventName + "\" dropped");
    return;
  }
  using Names = FirebaseManager::EventName;
  auto dic = std::make_shared<FirebaseManager::Dictionary>(FirebaseManager::Dictionary{
      {std::string(Names::SCORE), score}, {std::string(Names::MAP_ID), mapId}, {std::string(Names::SECTION), name()}});
  reporter->RepoetEvent(eventName, dic);
}
