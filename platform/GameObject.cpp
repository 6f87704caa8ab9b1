/*
 * Carries out the changes to a scene object that the engine or its components must hear about.
 * SetActive and Reparent update the object's own fields and then report to the engine through
 * OnHierarchyChanged; Attach registers a new component and, when the object is ready, runs its
 * first hooks. The static lookups go to the current engine and find nothing without one.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sph {

GameObject::GameObject(Engine* engine, Scene* scene, std::string name)
    : engine_(engine), scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31 || layer == layer_) return;
  layer_ = layer;
  // Indexing keeps the loop valid if a hook adds a component and the vector reallocates.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || dead_) return;
  activeSelf_ = active;
  engine_->OnHierarchyChanged(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (raw->watchesVisibility_) {
    ++visibilityWatchers_;
    ++visibilityWatchersEpoch_;
  }
  engine_->RegisterComponent(raw);
  if (!inBuild_ && activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have switched off the object or the component, so the state is read again. The
    // flag is set before OnEnable runs, so code called from that hook already sees it as
    // delivered.
    if (activeInHierarchy_ && raw->enabled_ && !raw->enableDelivered_ && !dead_) {
      raw->enableDelivered_ = true;
      raw->OnEnable();
      engine_->QueueStart(raw);
    }
  }
}

std::vector<Transform*>& GameObject::SceneRoots() { return scene_->MutableRoots(); }

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (Transform* c : transform_.children_) c->owner_->SetSceneRecursive(s);
}

// The old sibling list must be chosen while parent_ still names the old parent. A null newParent
// makes the object a root of the scene it is already in; either way it goes to the end of its new
// list.
void GameObject::Reparent(GameObject* newParent) {
  ++pathsEpoch_;
  // Leave the old sibling list.
  auto& oldList = transform_.parent_ ? transform_.parent_->children_ : scene_->MutableRoots();
  oldList.erase(std::remove(oldList.begin(), oldList.end(), &transform_), oldList.end());
  if (newParent) {
    transform_.parent_ = &newParent->transform_;
    newParent->transform_.children_.push_back(&transform_);
    if (newParent->scene_ != scene_) SetSceneRecursive(newParent->scene_);
  } else {
    transform_.parent_ = nullptr;
    scene_->MutableRoots().push_back(&transform_);
  }
  engine_->OnHierarchyChanged(this);
}

GameObject* GameObject::Find(std::string_view path) {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->Find(path) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindWithTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindGameObjectsWithTag(tag) : std::vector<GameObject*>{};
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (Transform* p = transform_.parent_; p; p = p->parent_) path = p->owner_->name_ + "/" + path;
  return path;
}

}  // namespace sph
