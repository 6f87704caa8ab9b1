#pragma once
// The process-wide bus of named events. Screens publish what the user tapped
// and ad adapters how an ad ended; mode controllers subscribe by event name.
// Publishers and subscribers share only the name and the message keys.
//
// The bus is the first active EventManager found in the loaded scenes at the
// first Instance() call; from then on it is held for the whole run and its
// object survives scene changes. A bus placed in a later scene is never used.
//
// Emit is synchronous and may nest. It walks the listener list as it stood
// when the emission began: a listener added or removed meanwhile takes part
// from the next emission on. Lists are copied on write, so an emission holds
// its list by one shared pointer and On/UnOn never disturb it.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Constants.h"
#include "core/EventListener.h"
#include "core/EventMessage.h"
#include "platform/Component.h"
#include "platform/Object.h"

class EventManager : public sph::Component {
 public:
  // Written each time a lookup finds no bus.
  static constexpr std::string_view MISSING_BUS_ERROR =
      "There needs to be one active EventManager script on a GameObject in your scene.";

  // The bus in use; looks it up (and keeps it across scenes) when none is held.
  // Null, after logging MISSING_BUS_ERROR, when the loaded scenes hold none.
  static EventManager* Instance();

  // Creates the listener dictionary once; later calls change nothing.
  void Init();

  // Appends `listener` to the list of `eventName`. Registering the same
  // listener twice makes it run twice per emission.
  static void On(std::string_view eventName, EventListener listener);
  // Removes the last occurrence of `listener` (same owner and key) from the
  // list of `eventName`; the entry stays, possibly empty. Before any bus has
  // been found this does nothing and triggers no lookup.
  static void UnOn(std::string_view eventName, const EventListener& listener);
  // Calls every listener of `eventName` in registration order with the same
  // message (null for none). A name without listeners does nothing.
  static void Emit(std::string_view eventName, const EventMessagePtr& message = nullptr);

  // The enumerations whose member names are event names.
  static void On(Constants::EVENT e, EventListener listener) { On(ToString(e), std::move(listener)); }
  static void On(Constants::AD e, EventListener listener) { On(ToString(e), std::move(listener)); }
  static void UnOn(Constants::EVENT e, const EventListener& listener) { UnOn(ToString(e), listener); }
  static void UnOn(Constants::AD e, const EventListener& listener) { UnOn(ToString(e), listener); }
  static void Emit(Constants::EVENT e, const EventMessagePtr& message = nullptr) { Emit(ToString(e), message); }
  static void Emit(Constants::AD e, const EventMessagePtr& message = nullptr) { Emit(ToString(e), message); }

  // Inspection: whether `eventName` has an entry, and how many listeners it holds.
  bool HasEntry(std::string_view eventName) const;
  size_t ListenerCount(std::string_view eventName) const;

  // The one bus in use; empty before the first lookup and once it is destroyed.
  static inline sph::Ref<EventManager> eventManager;

 private:
  using ListenerList = std::shared_ptr<const std::vector<EventListener>>;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Dictionary = std::unordered_map<std::string, ListenerList, NameHash, std::equal_to<>>;

  ListenerList Find(std::string_view eventName) const;

  std::optional<Dictionary> eventDictionary;
};
