#pragma once
// Ready-made, inactive copies of the number-ball effects, handed out by tag
// and layer so that no object is created during play. One pooler per scene
// that needs it; its copies are made when it starts and never destroyed while
// the scene lives. A copy is free while it is not active in the hierarchy.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Prefab.h"
#include "platform/Routine.h"

// Scene data: one kind of pooled object.
struct ObjectPoolItem {
  // Copies made at start; 0 (or less) makes none, the kind then exists only through growth.
  int32_t amountToPool = 0;
  // The template; its tag() and layer() identify the kind.
  sph::Prefab objectToPool;
  // Copies are first created under this object, then moved under the pooler
  // (so it leaves no lasting mark); empty means the scene root.
  sph::Ref<sph::GameObject> parent;
  // Whether one more copy may be made when every copy of the kind is in use.
  bool shouldExpand = false;
};

class ObjectPooler : public sph::Component {
 public:
  // Game seconds after which GetPooledObject's copy is deactivated again.
  static constexpr float RELEASE_SECONDS = 2.0f;

  // The pooler of the current scene; reads empty once that scene is gone.
  static inline sph::Ref<ObjectPooler> SharedInstance;

  std::vector<ObjectPoolItem> itemsToPool;
  // Every copy made so far, in the order made; never shrinks.
  std::vector<sph::Ref<sph::GameObject>> pooledObjects;

  void Awake() override;
  void Start() override;

  // A free copy with exactly this tag and layer (growing the kind by one if its
  // item allows), still inactive: the caller positions and activates it. It is
  // deactivated again RELEASE_SECONDS of game time later, whatever its state.
  // Null when no copy is free and the kind may not grow.
  sph::GameObject* GetPooledObject(std::string_view tag, int layer);
  // The same, without the release timer: the caller deactivates it when done.
  sph::GameObject* GetPooledObjectForever(std::string_view tag, int layer);

 private:
  sph::GameObject* FindOrGrow(std::string_view tag, int layer);
  sph::GameObject* MakeCopy(const ObjectPoolItem& item, sph::Transform* firstParent);
  static sph::Routine disableAfterTime(sph::Ref<sph::GameObject> object);
};
