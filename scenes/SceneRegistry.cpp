/*
 * Registers each scene with the engine; a new scene must also join NAMES.
 */
#include "scenes/SceneRegistry.h"

#include "scenes/FollowScene.h"
#include "scenes/MainScene.h"
#include "scenes/SecondScene.h"

void SceneRegistry::RegisterAll(sph::Engine& engine) {
  FollowScene::Register(engine);
  MainScene::Register(engine);
  SecondScene::Register(engine);
}
