/*
 * Keeps one bus and delivers named messages to its listeners. On and Emit reach the bus through
 * Instance, which finds and adopts one on demand, while UnOn works only with a bus already held.
 * Listener lists are replaced, never edited in place, so a list fetched by Find stays valid while
 * it is walked.
 */
#include "core/EventManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

EventManager* EventManager::Instance() {
  if (EventManager* held = eventManager.Get()) return held;
  EventManager* found = sph::FindObjectOfType<EventManager>();
  if (!found) {
    sph::Log::Error(MISSING_BUS_ERROR);
    return nullptr;
  }
  eventManager = found;
  found->Init();
  found->gameObject()->engine()->DontDestroyOnLoad(found->gameObject());
  return found;
}

void EventManager::Init() {
  if (!eventDictionary) eventDictionary.emplace();
}

void EventManager::On(std::string_view eventName, EventListener listener) {
  EventManager* bus = Instance();
  if (!bus) return;
  // Such a listener would be skipped by every emission, so it is refused here with an error.
  if (!listener.OwnerAlive()) {
    sph::Log::Error("EventManager.On: listener '" + listener.key() + "' of '" + std::string(eventName) +
                    "' has no live owner; not registered");
    return;
  }
  bus->Init();
  auto& dict = *bus->eventDictionary;
  auto it = dict.find(eventName);
  if (it == dict.end()) {
    dict.emplace(std::string(eventName), std::make_shared<const std::vector<EventListener>>(1, std::move(listener)));
    return;
  }
  auto grown = std::make_shared<std::vector<EventListener>>(*it->second);
  grown->push_back(std::move(listener));
  it->second = std::move(grown);
}

void EventManager::UnOn(std::string_view eventName, const EventListener& listener) {
  // No lookup here: unregistering must not create or announce a bus.
  EventManager* bus = eventManager.Get();
  if (!bus || !bus->eventDictionary) return;
  auto& dict = *bus->eventDictionary;
  auto it = dict.find(eventName);
  if (it == dict.end()) return;
  const auto& list = *it->second;
  // Testing before decrementing lets the unsigned index run from size - 1 down to 0 and skips an
  // empty list; removing A from A, B, A leaves A, B.
  for (size_t i = list.size(); i-- > 0;) {
    if (!list[i].SameAs(listener)) continue;
    auto shrunk = std::make_shared<std::vector<EventListener>>(list);
    shrunk->erase(shrunk->begin() + static_cast<std::ptrdiff_t>(i));
    // This may free the vector that list refers to, so nothing may read list afterwards.
    it->second = std::move(shrunk);
    return;
  }
}

void EventManager::Emit(std::string_view eventName, const EventMessagePtr& message) {
  EventManager* bus = Instance();
  if (!bus) return;
  // Held by value: the emission keeps walking this list even if a listener
  // registers, unregisters or destroys the bus meanwhile.
  const ListenerList list = bus->Find(eventName);
  if (!list) return;
  // Call checks the owner at its turn, so one destroyed by an earlier listener of this emission is
  // skipped.
  for (const EventListener& listener : *list) listener.Call(message);
}

// Null means the name was never registered; a name whose listeners were all removed yields an
// empty list.
EventManager::ListenerList EventManager::Find(std::string_view eventName) const {
  if (!eventDictionary) return nullptr;
  auto it = eventDictionary->find(eventName);
  return it == eventDictionary->end() ? nullptr : it->second;
}

bool EventManager::HasEntry(std::string_view eventName) const { return Find(eventName) != nullptr; }

size_t EventManager::ListenerCount(std::string_view eventName) const {
  const ListenerList list = Find(eventName);
  return list ? list->size() : 0;
}
