#include "ads/BannerHandler.h"

#include "runner/GameManager.h"

void BannerHandler::OnDisable() {
  // During a scene change the controller may already be gone.
  if (GameManager* manager = GameManager::instance.Get()) manager->checkBannerCanShow();
}
