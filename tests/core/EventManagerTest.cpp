/*
 * Exercises the static event bus: finding it, registering and removing listeners, and delivering
 * messages. The fixture builds an engine, one bus object and one owner component, and its
 * listeners write labels into a shared list, so the order of delivery can be compared as a whole.
 * Later tests cover changes made during an emission, nested emissions that share a message, owners
 * lost with their scene, and a scene without a bus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

class Owner : public sph::Component {};

// Members are built in order: the engine must exist before the bus object and the owner are
// created in it. Adding the bus component does not look the bus up yet, so each test decides when
// that happens.
struct BusFixture : ::testing::Test {
  BusFixture() { sph::Log::SetEcho(false); }

  sph::Engine engine;
  sph::GameObject* busObject = [] {
    auto* o = sph::CreateObject("EventSystem");
    o->AddComponent<EventManager>();
    return o;
  }();
  Owner* owner = sph::CreateObject("controller")->AddComponent<Owner>();
  std::vector<std::string> calls;

  // A listener of `owner` that records `label` and whether a message came.
  EventListener Recording(std::string key, std::string label) {
    // The key identifies the listener while the label is only what gets recorded, so a test can
    // register two handlers under one key and still tell which one ran. "+msg" marks a call that
    // carried a message.
    return EventListener(owner, std::move(key), [this, label](const EventMessagePtr& m) {
      calls.push_back(label + (m ? "+msg" : ""));
    });
  }
};

TEST_F(BusFixture, LookupHoldsTheBusAndKeepsItAcrossScenes) {
  // The shared reference stays empty until the first Instance() call, which finds the bus, holds
  // it and moves its object to the persistent scene.
  EXPECT_FALSE(EventManager::eventManager);
  EventManager* bus = EventManager::Instance();
  ASSERT_EQ(bus, busObject->GetComponent<EventManager>());
  EXPECT_EQ(busObject->scene(), &engine.PersistentScene());

  // A bus in a later scene is never used.
  engine.RegisterScene("Next", [](sph::Engine& e) { e.CreateObject("other")->AddComponent<EventManager>(); });
  engine.LoadSceneNow("Next");
  EXPECT_EQ(EventManager::Instance(), bus);
}

TEST_F(BusFixture, PicksTheFirstActiveBus) {
  // Has to happen before the first lookup, since a bus that was once found is held on to.
  busObject->SetActive(false);
  auto* second = sph::CreateObject("second")->AddComponent<EventManager>();
  EXPECT_EQ(EventManager::Instance(), second);
}

TEST_F(BusFixture, ListenersRunInOrderEachRegistrationOnce) {
  EventManager::On("E", Recording("a", "a"));
  EventManager::On("E", Recording("b", "b"));
  // A repeated registration is neither merged nor refused; it takes a further place at the end, so
  // one emission calls it twice.
  EventManager::On("E", Recording("a", "a"));
  EventManager::Emit("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

  calls.clear();
  EventManager::Emit("E", MakeEventMessage());
  EXPECT_EQ(calls, (std::vector<std::string>{"a+msg", "b+msg", "a+msg"}));
}

TEST_F(BusFixture, UnOnRemovesTheLastOccurrenceAndKeepsTheEntry) {
  // Same owner and key is the same listener, whatever handler it carries.
  EventManager::On("E", Recording("k", "first"));
  EventManager::On("E", Recording("other", "other"));
  EventManager::On("E", Recording("k", "second"));
  // The list is k, other, k. Removal takes the last k and leaves "first" and "other", although the
  // listener passed in carries a different handler.
  EventManager::UnOn("E", Recording("k", "unused"));
  EventManager::Emit("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "other"}));

  EventManager::UnOn("E", Recording("k", ""));
  EventManager::UnOn("E", Recording("other", ""));
  EventManager::UnOn("E", Recording("k", ""));  // no longer there: nothing happens
  calls.clear();
  EventManager::Emit("E");
  EXPECT_TRUE(calls.empty());
  // Removing the last listener leaves an empty entry behind, so an entry means the name was once
  // registered, not that somebody listens.
  EXPECT_TRUE(EventManager::Instance()->HasEntry("E"));
  EXPECT_EQ(EventManager::Instance()->ListenerCount("E"), 0u);

  // Another owner with the same key is another listener.
  Owner* stranger = sph::CreateObject("stranger")->AddComponent<Owner>();
  EventManager::On("F", Recording("k", "mine"));
  // A null handler will do here because removal compares only owner and key.
  EventManager::UnOn("F", EventListener(stranger, "k", nullptr));
  EXPECT_EQ(EventManager::Instance()->ListenerCount("F"), 1u);
}

TEST_F(BusFixture, UnknownNamesAndEarlyUnOnAreSilent) {
  sph::LogCapture cap;
  EventManager::UnOn("E", Recording("a", "a"));
  EXPECT_FALSE(EventManager::eventManager) << "UnOn must not look the bus up";
  EventManager::Emit("nobody");
  EventManager::UnOn("nobody", Recording("a", "a"));
  EXPECT_TRUE(cap.Lines().empty());
  // Neither emitting nor removing under an unknown name creates an entry for it.
  EXPECT_FALSE(EventManager::Instance()->HasEntry("nobody"));
}

// The first emission still calls "victim" though it was removed on the way, and does not call
// "late", added on the way. The second emission calls that one "late" and adds another, which
// would only be heard in a third.
TEST_F(BusFixture, EmissionWalksTheListAsItStoodWhenItBegan) {
  EventManager::On("E", EventListener(owner, "adder", [this](const EventMessagePtr&) {
                     calls.push_back("adder");
                     EventManager::On("E", Recording("late", "late"));
                   }));
  EventManager::On("E", EventListener(owner, "remover", [this](const EventMessagePtr&) {
                     calls.push_back("remover");
                     EventManager::UnOn("E", Recording("victim", ""));
                   }));
  EventManager::On("E", Recording("victim", "victim"));

  EventManager::Emit("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "remover", "victim"}));
  calls.clear();
  EventManager::Emit("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "remover", "late"}));
}

TEST_F(BusFixture, ForwardedMessageIsTheSameObject) {
  std::vector<int32_t> seenCoins;
  bool sawTimeout = false;
  EventManager::On("first", EventListener(owner, "forward", [&](const EventMessagePtr& m) {
                     m->SetBool("reward_timeout", true);
                     // The nested emission finishes before this call returns, so the 30 written by
                     // the second listener is already there when coins is read below, instead of
                     // the original 10.
                     EventManager::Emit("second", m);  // nested, same dictionary
                     seenCoins.push_back(m->GetInt("coins"));
                   }));
  EventManager::On("second", EventListener(owner, "read", [&](const EventMessagePtr& m) {
                     sawTimeout = m->GetBool("reward_timeout");
                     m->SetInt("coins", 30);
                   }));
  auto msg = MakeEventMessage();
  msg->SetInt("coins", 10);
  EventManager::Emit("first", msg);
  EXPECT_TRUE(sawTimeout);
  EXPECT_EQ(seenCoins, std::vector<int32_t>{30});
  EXPECT_EQ(msg->GetInt("coins"), 30);
  EXPECT_EQ(msg->Entries().front().first, "coins") << "a replaced key keeps its place";
}

// Owners may be components or whole objects. Loading the next scene destroys the owners of "scene"
// and "page", while the keeper was marked to survive, so only its handler runs.
TEST_F(BusFixture, ListenerOfALeftSceneIsSkipped) {
  Owner* keeper = sph::CreateObject("keeper")->AddComponent<Owner>();
  sph::DontDestroyOnLoad(keeper->gameObject());
  EventManager::On("E", Recording("scene", "scene"));
  EventManager::On("E", EventListener(keeper, "kept", [this](const EventMessagePtr&) { calls.push_back("kept"); }));
  auto* page = sph::CreateObject("page");
  EventManager::On("E", EventListener(page, "page", [this](const EventMessagePtr&) { calls.push_back("page"); }));

  engine.RegisterScene("Next", [](sph::Engine&) {});
  engine.LoadSceneNow("Next");
  EventManager::Emit("E");
  EXPECT_EQ(calls, std::vector<std::string>{"kept"});

  // A listener whose owner is already gone is refused with an error.
  sph::LogCapture cap;
  EventManager::On("E", EventListener(sph::Ref<Owner>(), "ghost", [this](const EventMessagePtr&) {
                     calls.push_back("ghost");
                   }));
  EXPECT_TRUE(cap.Contains(sph::LogLevel::Error, "ghost"));
  // The count is 3 because the two listeners with lost owners are skipped but stay in the list
  // beside "kept"; the refused "ghost" was not added.
  EXPECT_EQ(EventManager::Instance()->ListenerCount("E"), 3u);
}

// Uses its own engine instead of the fixture, which would already supply a bus.
TEST(EventManagerTest, WithoutABusEveryLookupLogsAndNothingIsDelivered) {
  sph::Log::SetEcho(false);
  sph::Engine engine;
  auto* owner = sph::CreateObject("controller")->AddComponent<Owner>();
  int calls = 0;
  sph::LogCapture cap;
  EventManager::On("E", EventListener(owner, "a", [&](const EventMessagePtr&) { ++calls; }));
  EventManager::Emit("E");
  EXPECT_EQ(calls, 0);
  // One error for the registration and one for the emission: each call looks the bus up again
  // while none is held.
  EXPECT_EQ(cap.Count(EventManager::MISSING_BUS_ERROR), 2u);
  EXPECT_TRUE(cap.Contains(sph::LogLevel::Error, "There needs to be one active EventManager script on a GameObject in your scene."));

  // A bus that appears later is found by the next lookup.
  sph::CreateObject("EventSystem")->AddComponent<EventManager>();
  // The earlier registration was dropped, not queued, so it is made again. A final count of 1
  // proves that, since a queued one would have been called as well.
  EventManager::On("E", EventListener(owner, "a", [&](const EventMessagePtr&) { ++calls; }));
  EventManager::Emit(Constants::EVENT::CLICKED_PLAY_IN_MAIN);
  EventManager::Emit("E");
  EXPECT_EQ(calls, 1);
}

// Registering by member and emitting by text, or the reverse, meet under the same name, which is
// why the members' texts must not change.
TEST_F(BusFixture, EnumerationMembersTravelByName) {
  EventManager::On(Constants::AD::CALLBACK_GUIDE_CLOSED, Recording("a", "guide"));
  EventManager::Emit("CALLBACK_GUIDE_CLOSED");
  EventManager::On("CLICKED_PLAY_IN_MAIN", Recording("b", "play"));
  EventManager::Emit(Constants::EVENT::CLICKED_PLAY_IN_MAIN);
  EXPECT_EQ(calls, (std::vector<std::string>{"guide", "play"}));
}

TEST_F(BusFixture, InitAgainKeepsTheListeners) {
  EventManager::On("E", Recording("a", "a"));
  // A second Init must not clear the table, or listeners registered before it would go silent.
  EventManager::Instance()->Init();
  EventManager::Emit("E");
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

}  // namespace
