/*
 * Keeps inactive copies of templates and lends them out by tag and layer. Start fills the list
 * through MakeCopy, and both request methods go through FindOrGrow, which prefers a free copy and
 * makes a new one as a last resort. A lent copy is not marked in any way: being active is what
 * makes it taken, so a caller must activate one before asking for the next.
 */
#include "core/ObjectPooler.h"

#include "platform/Engine.h"

void ObjectPooler::Awake() { SharedInstance = this; }

void ObjectPooler::Start() {
  // Copies grown by a request made before Start stay in the list.
  for (const ObjectPoolItem& item : itemsToPool) {
    sph::GameObject* parentObject = item.parent.Get();
    sph::Transform* firstParent = parentObject ? parentObject->transform() : nullptr;
    for (int32_t i = 0; i < item.amountToPool; ++i) {
      // A null copy means the template is empty, so further tries for this item would fail too.
      if (!MakeCopy(item, firstParent)) break;
    }
  }
}

sph::GameObject* ObjectPooler::MakeCopy(const ObjectPoolItem& item, sph::Transform* firstParent) {
  sph::Engine* engine = gameObject()->engine();
  sph::GameObject* copy = engine->Instantiate(item.objectToPool, firstParent);
  if (!copy) return nullptr;  // an empty template; Instantiate has said so
  copy->SetActive(false);
  copy->transform()->SetParent(transform(), true);
  pooledObjects.emplace_back(copy);
  return copy;
}

sph::GameObject* ObjectPooler::FindOrGrow(std::string_view tag, int layer) {
  for (const auto& ref : pooledObjects) {
    sph::GameObject* o = ref.Get();  // a copy someone destroyed reads empty and is skipped
    if (o && !o->activeInHierarchy() && o->tag() == tag && o->layer() == layer) return o;
  }
  // Growing waits until the search loop is over, because MakeCopy appends to pooledObjects and
  // could invalidate its iterators.
  for (const ObjectPoolItem& item : itemsToPool) {
    if (!item.objectToPool || !item.shouldExpand) continue;
    if (item.objectToPool.tag() == tag && item.objectToPool.layer() == layer) return MakeCopy(item, transform());
  }
  return nullptr;
}

sph::GameObject* ObjectPooler::GetPooledObject(std::string_view tag, int layer) {
  sph::GameObject* o = FindOrGrow(tag, layer);
  if (o) StartCoroutine(disableAfterTime(o));
  return o;
}

sph::GameObject* ObjectPooler::GetPooledObjectForever(std::string_view tag, int layer) { return FindOrGrow(tag, layer); }

sph::Routine ObjectPooler::disableAfterTime(sph::Ref<sph::GameObject> object) {
  co_await sph::WaitSeconds(RELEASE_SECONDS);
  if (sph::GameObject* o = object.Get()) o->SetActive(false);
}
