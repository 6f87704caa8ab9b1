#include "scenes/SceneRegistry.h"

#include "scenes/FollowScene.h"
#include "scenes/MainScene.h"

void SceneRegistry::RegisterAll(sph::Engine& engine) {
  FollowScene::Register(engine);
  MainScene::Register(engine);
}
