// The simulated ad network driven frame by frame by a real engine: loads on
// real time, full-screen ads that pause the app and play on, banners, the
// event log, the settings text and the simulator's lifetime.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/WallClock.h"
#include "platform/sdk/AdNetwork.h"

namespace fs = std::filesystem;
using namespace sph;

namespace {

// Tests step the engine by hand at this rate, which makes frame counts and journal stamps the same
// number: an event in the fifth frame of a new engine is stamped @5. Requests such as LoadAd, Show
// and UserClose are answered from a later frame, not inside the call, so a test makes the request,
// runs enough frames and then compares the journal. AdNetwork is static and outlives the engines,
// so tests that loop over cases reset it and build a new engine to start again from time zero.
constexpr double FRAME = 0.1;  // real seconds per test frame

// Everything that happened, in order, stamped with the engine's real time.
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& what) {
    const double t = Engine::Current().Clock().realtimeSinceStartup;
    // Rounding, not truncating, absorbs the error that builds up from adding 0.1: a sum slightly
    // under 0.6 still becomes @6.
    lines.push_back(what + "@" + std::to_string(std::lround(t * 10)));  // tenths of a second
  }
  // Drops the stamps for tests that care about order alone. It cuts at the first @, so an event
  // name must not contain one.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.substr(0, l.find('@')));
    return out;
  }
};

// Shows what a pause means to the scene: the journal records when the app pauses and resumes, and
// the update count shows whether components were stepped in between. The journal must be set
// before the first pause, since the handler uses it unchecked; Recorder() does that.
class PauseRecorder : public Component {
 public:
  Journal* journal = nullptr;
  int updates = 0;
  void Update() override { ++updates; }
  void OnApplicationPause(bool paused) override { journal->Add(paused ? "app-pause" : "app-resume"); }
};

struct AdNetworkTest : ::testing::Test {
  AdNetworkTest() {
    Log::SetEcho(false);
    AdNetwork::Reset();
    WallClock::Use(std::make_shared<ManualWallClock>());
  }
  // Runs before the members are destroyed, so the engine and the journal still exist if Reset has
  // to close a playing ad and a recorder writes its app-resume.
  ~AdNetworkTest() override {
    AdNetwork::Reset();
    WallClock::Use(nullptr);
  }

  // Short timings that match whole frames: a load is answered after 5 frames, and a fully watched
  // ad closes 10 frames after it opens.
  static AdBehaviour Quick() {
    AdBehaviour b;
    b.latencySeconds = 0.5;
    b.lengthSeconds = 1.0;
    return b;
  }

  // A rewarded ad wired to the journal.
  std::shared_ptr<RewardedAd> Rewarded(const std::string& unit = "unit-r") {
    auto ad = RewardedAd::Create(unit);
    ad->OnLoaded.Subscribe([this] { journal.Add("loaded"); });
    ad->OnFailedToLoad.Subscribe([this](const AdError& e) {
      journal.Add("failed_to_load");
      // Load and show failures share this field, so it holds the latest error of any ad made here.
      // Tests read it right after the step that should have failed.
      lastError = e;
    });
    ad->OnOpening.Subscribe([this] { journal.Add("opening"); });
    ad->OnPaid.Subscribe([this](const AdValue& v) {
      journal.Add("paid");
      lastValue = v;
    });
    ad->OnUserEarnedReward.Subscribe([this](const AdReward&) { journal.Add("reward"); });
    ad->OnClosed.Subscribe([this] { journal.Add("closed"); });
    ad->OnFailedToShow.Subscribe([this](const AdError& e) {
      journal.Add("failed_to_show");
      lastError = e;
    });
    return ad;
  }

  // The old engine goes first: engines restore the one current before them.
  void NewEngine() {
    // Assignment alone would construct the new engine while the old one was still alive, so the
    // old one is released first.
    engine.reset();
    engine = std::make_unique<Engine>();
  }

  // The recorder belongs to the current engine and goes with it, so a test that calls NewEngine
  // needs a new one afterwards.
  PauseRecorder* Recorder() {
    auto* r = engine->CreateObject("recorder")->AddComponent<PauseRecorder>();
    r->journal = &journal;
    return r;
  }

  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Journal journal;
  std::optional<AdError> lastError;
  std::optional<AdValue> lastValue;
};

// ---------------------------------------------------------------- loads

TEST_F(AdNetworkTest, LoadsCompleteFromTheFrameLoopAfterTheirRealTimeLatency) {
  // A code of -1 marks a load that should succeed; any other value is the expected error code.
  struct Case {
    AdBehaviour::Fill fill;
    bool reachable;
    double latency;
    float timeScale;
    std::string outcome;
    int code;
  };
  const Case cases[] = {
      {AdBehaviour::Fill::ALWAYS, true, 0.5, 1.0f, "loaded@5", -1},
      // Real time, not game time: a frozen game still hears its loads.
      {AdBehaviour::Fill::ALWAYS, true, 2.0, 0.0f, "loaded@20", -1},
      {AdBehaviour::Fill::NEVER, true, 0.5, 1.0f, "failed_to_load@5", AD_ERROR_NO_FILL},
      {AdBehaviour::Fill::ALWAYS, false, 0.5, 1.0f, "failed_to_load@5", AD_ERROR_NETWORK},
      {AdBehaviour::Fill::ALWAYS, true, 0.0, 1.0f, "loaded@1", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome);
    // Together with the new engine this restarts real time at zero, so the stamps of one case do
    // not depend on the cases before it.
    AdNetwork::Reset();
    NewEngine();
    engine->Clock().timeScale = c.timeScale;
    journal = {};
    lastError.reset();
    AdBehaviour b = Quick();
    b.fill = c.fill;
    b.latencySeconds = c.latency;
    AdNetwork::Configure(b);
    Network::SetReachable(c.reachable);
    auto ad = Rewarded();
    ad->LoadAd({});
    // Holds for zero latency too: that case is answered in the first frame, stamped @1, and not
    // during LoadAd.
    EXPECT_TRUE(journal.lines.empty()) << "answered inside the call";
    // Thirty frames are 3 seconds, which covers the longest latency of 2 seconds and leaves time
    // for a wrong second answer to show up.
    engine->RunFrames(30, FRAME);
    EXPECT_EQ(journal.lines, std::vector<std::string>{c.outcome});
    EXPECT_EQ(ad->IsLoaded(), c.code < 0);
    if (c.code >= 0) {
      ASSERT_TRUE(lastError);
      EXPECT_EQ(lastError->code, c.code);
      EXPECT_FALSE(lastError->domain.empty());
      EXPECT_FALSE(lastError->message.empty());
      // A network error carries an underlying cause, while a plain lack of fill has none.
      EXPECT_EQ(lastError->cause.empty(), c.code == AD_ERROR_NO_FILL);
      EXPECT_FALSE(lastError->responseInfo.responseId.empty());
      const std::string text = lastError->ToString();
      for (const std::string& part : {lastError->domain, std::to_string(c.code), lastError->message,
                                      lastError->responseInfo.responseId})
        EXPECT_NE(text.find(part), std::string::npos) << text << " lacks " << part;
    }
  }
}

// Connectivity is judged when the answer is due, not when the request is made. The first ad is
// requested online and fails because the connection drops after 2 of its 5 frames; the second is
// requested offline and loads because the connection is back in time.
TEST_F(AdNetworkTest, TheNetworkIsAskedWhenTheLoadCompletes) {
  AdNetwork::Configure(Quick());
  auto dropped = Rewarded("dropped");
  dropped->LoadAd({});
  engine->RunFrames(2, FRAME);
  Network::SetReachable(false);  // the connection goes while the request is out
  engine->RunFrames(5, FRAME);
  ASSERT_TRUE(lastError);
  EXPECT_EQ(lastError->code, AD_ERROR_NETWORK);

  auto back = Rewarded("back");
  back->LoadAd({});  // asked offline, answered online
  Network::SetReachable(true);
  engine->RunFrames(6, FRAME);
  EXPECT_TRUE(back->IsLoaded());

  auto nameless = Rewarded("");  // no unit id: refused whatever the fill
  nameless->LoadAd({});
  engine->RunFrames(6, FRAME);
  EXPECT_FALSE(nameless->IsLoaded());
  ASSERT_TRUE(lastError);
  // The network error from the first ad is still stored in lastError, so it is the code that
  // proves this load failed for its own reason.
  EXPECT_EQ(lastError->code, AD_ERROR_INVALID_REQUEST);
}

// Reseeding before each batch makes the pattern of filled and unfilled loads repeatable: seed 7
// gives the same 200 answers twice, and seed 8 gives others.
TEST_F(AdNetworkTest, FillChancesFollowTheSeed) {
  AdBehaviour b = Quick();
  b.fill = AdBehaviour::Fill::CHANCE;
  b.fillChance = 0.5;
  // Without latency a single frame answers all 200 loads.
  b.latencySeconds = 0;
  auto fills = [&](uint64_t seed) {
    AdNetwork::Seed(seed);
    AdNetwork::Configure(b);
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    for (int i = 0; i < 200; ++i) {
      ads.push_back(InterstitialAd::Create("u"));
      ads.back()->LoadAd({});
    }
    engine->Frame(FRAME);
    std::string pattern;
    for (auto& ad : ads) pattern += ad->IsLoaded() ? '1' : '0';
    return pattern;
  };
  const std::string a = fills(7), again = fills(7), other = fills(8);
  EXPECT_EQ(a, again);
  EXPECT_NE(a, other);
  const auto filled = std::count(a.begin(), a.end(), '1');
  // At a chance of 0.5 about 100 of 200 loads fill, with a standard deviation of about 7, so 70
  // and 130 are more than four deviations away. The seed is fixed, so the count does not vary
  // between runs.
  EXPECT_GT(filled, 70);
  EXPECT_LT(filled, 130);
  // Fill chances draw from the network's own generator: the game's stays put.
  EXPECT_EQ(engine->Rng().NextU64(), Engine().Rng().NextU64());
}

// For these formats the caller has no ad object until the load ends. The callback then receives
// either the ad with a null error or a null ad with the error, and the caller must keep the
// pointer to keep the ad.
TEST_F(AdNetworkTest, ClassWideLoadsHandOverTheAdOrTheError) {
  AdNetwork::Configure(Quick());
  std::shared_ptr<RewardedInterstitialAd> ri;
  std::shared_ptr<AppOpenAd> appOpen;
  int calls = 0;
  RewardedInterstitialAd::Load("ri", {}, [&](std::shared_ptr<RewardedInterstitialAd> ad, const AdError* e) {
    ++calls;
    EXPECT_EQ(e, nullptr);
    ri = std::move(ad);
  });
  AppOpenAd::Load("open", AdOrientation::PORTRAIT, {}, [&](std::shared_ptr<AppOpenAd> ad, const AdError* e) {
    ++calls;
    EXPECT_EQ(e, nullptr);
    appOpen = std::move(ad);
  });
  EXPECT_EQ(calls, 0);
  engine->RunFrames(5, FRAME);
  ASSERT_EQ(calls, 2);
  ASSERT_TRUE(ri && appOpen);
  EXPECT_EQ(ri->unitId(), "ri");
  EXPECT_EQ(appOpen->format(), AdFormat::APP_OPEN);

  AdBehaviour none = Quick();
  none.fill = AdBehaviour::Fill::NEVER;
  // Configures one format by itself, so just app open ads stop filling.
  AdNetwork::Configure(AdFormat::APP_OPEN, none);
  std::optional<int> code;
  AppOpenAd::Load("open", AdOrientation::PORTRAIT, {}, [&](std::shared_ptr<AppOpenAd> ad, const AdError* e) {
    EXPECT_EQ(ad, nullptr);
    // Inside a lambda a failed ASSERT leaves the lambda and not the test. The code would then stay
    // unset, and the comparison below would fail as well.
    ASSERT_NE(e, nullptr);
    code = e->code;
  });
  engine->RunFrames(5, FRAME);
  EXPECT_EQ(code, AD_ERROR_NO_FILL);
}

// ---------------------------------------------------------------- full-screen ads

TEST_F(AdNetworkTest, AShownAdPausesTheAppPlaysOnRealTimeAndResumesAfterItCloses) {
  struct Case {
    AdBehaviour::Watch watch;
    double after;
    int closedAtTenths;  // after the opening
    bool rewarded;
  };
  const Case cases[] = {
      {AdBehaviour::Watch::FULL, 0, 10, true},
      {AdBehaviour::Watch::EARLY, 0, 5, false},
      {AdBehaviour::Watch::AFTER, 0.3, 3, false},
      {AdBehaviour::Watch::AFTER, 1.5, 15, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.watch)) + " " + std::to_string(c.after));
    AdNetwork::Reset();
    NewEngine();
    journal = {};
    AdBehaviour b = Quick();
    b.watch = c.watch;
    b.closeAfterSeconds = c.after;
    b.precision = AdPrecision::PRECISE;
    b.paidMicros = 42000;
    AdNetwork::Configure(b);
    // Added after NewEngine, because the recorder lives in the engine's scene.
    auto* rec = Recorder();
    auto ad = Rewarded();
    ad->LoadAd({});
    engine->RunFrames(5, FRAME);
    ASSERT_TRUE(ad->IsLoaded());
    journal = {};

    ad->Show();
    EXPECT_TRUE(journal.lines.empty()) << "raised inside Show";
    // The ad counts as used from the call on, although it opens a frame later.
    EXPECT_FALSE(ad->IsLoaded());
    engine->Frame(FRAME);  // opens at 0.6 s
    EXPECT_TRUE(engine->IsPausedBy(PauseSource::FULL_SCREEN_AD));
    // Taken after the opening frame, so any later increase would mean that the scene ran under the
    // ad.
    const int updates = rec->updates;
    const double gameTime = engine->Clock().time;
    // Stops one frame before the expected close, to show that the ad is still up. The single frame
    // after it must then close the ad and resume the app.
    engine->RunFrames(c.closedAtTenths - 1, FRAME);
    ASSERT_TRUE(AdNetwork::Showing());
    EXPECT_NEAR(AdNetwork::Showing()->elapsedSeconds, (c.closedAtTenths - 1) * FRAME, 1e-9);
    EXPECT_TRUE(AdNetwork::Showing()->rewarded);
    EXPECT_EQ(rec->updates, updates) << "the scene stepped under the ad";
    EXPECT_EQ(engine->Clock().time, gameTime);
    engine->Frame(FRAME);
    EXPECT_FALSE(AdNetwork::Showing());
    EXPECT_FALSE(engine->IsApplicationPaused());

    // The ad opens at @6, five frames of loading plus one after Show, so a full watch of 10 tenths
    // ends at @16.
    const std::string end = "@" + std::to_string(6 + c.closedAtTenths);
    // The order is part of the contract: opening and payment come before the app pauses, and the
    // reward comes before the close, which in turn comes before the app resumes.
    std::vector<std::string> expected = {"opening@6", "paid@6", "app-pause@6"};
    if (c.rewarded) expected.push_back("reward" + end);
    expected.push_back("closed" + end);
    expected.push_back("app-resume" + end);
    EXPECT_EQ(journal.lines, expected);
    ASSERT_TRUE(lastValue);
    EXPECT_EQ(lastValue->precision, AdPrecision::PRECISE);
    EXPECT_EQ(lastValue->valueMicros, 42000);
    EXPECT_EQ(lastValue->currencyCode, "USD");
    engine->Frame(FRAME);
    EXPECT_GT(rec->updates, updates);
  }
}

// The formats name their events differently: an interstitial raises opening and closed, the other
// two presented and dismissed. Just the app open ad has its impression recorded here, and just the
// rewarded interstitial hands over a reward, through the callback given to Show.
TEST_F(AdNetworkTest, EveryFullScreenFormatRaisesItsOwnEventsInOrder) {
  AdNetwork::Configure(Quick());
  Recorder();
  auto interstitial = InterstitialAd::Create("i");
  interstitial->OnOpening.Subscribe([&] { journal.Add("i-opening"); });
  interstitial->OnPaid.Subscribe([&](const AdValue&) { journal.Add("i-paid"); });
  interstitial->OnClosed.Subscribe([&] { journal.Add("i-closed"); });
  interstitial->LoadAd({});
  std::shared_ptr<RewardedInterstitialAd> ri;
  RewardedInterstitialAd::Load("ri", {}, [&](auto ad, const AdError*) { ri = ad; });
  std::shared_ptr<AppOpenAd> appOpen;
  AppOpenAd::Load("o", AdOrientation::PORTRAIT, {}, [&](auto ad, const AdError*) { appOpen = ad; });
  engine->RunFrames(5, FRAME);
  ASSERT_TRUE(interstitial->IsLoaded() && ri && appOpen);
  // These handlers can be attached only now, since the two ads did not exist before their load
  // callbacks ran.
  ri->OnPresented.Subscribe([&] { journal.Add("ri-presented"); });
  ri->OnPaid.Subscribe([&](const AdValue&) { journal.Add("ri-paid"); });
  ri->OnDismissed.Subscribe([&] { journal.Add("ri-dismissed"); });
  appOpen->OnPresented.Subscribe([&] { journal.Add("o-presented"); });
  appOpen->OnImpression.Subscribe([&] { journal.Add("o-impression"); });
  appOpen->OnPaid.Subscribe([&](const AdValue&) { journal.Add("o-paid"); });
  appOpen->OnDismissed.Subscribe([&] { journal.Add("o-dismissed"); });

  interstitial->Show();
  // One frame opens the ad and ten play it, so twelve leave one spare. Each ad must be closed
  // before the next Show, as a show during another ad is refused.
  engine->RunFrames(12, FRAME);
  ri->Show([&](const AdReward& r) { journal.Add("ri-reward:" + r.type); });
  engine->RunFrames(12, FRAME);
  appOpen->Show();
  engine->RunFrames(12, FRAME);
  const std::vector<std::string> expected = {
      "i-opening",  "i-paid",       "app-pause",    "i-closed",         "app-resume",
      "ri-presented", "ri-paid",    "app-pause",    "ri-reward:reward", "ri-dismissed", "app-resume",
      "o-presented", "o-impression", "o-paid",      "app-pause",        "o-dismissed",  "app-resume"};
  EXPECT_EQ(journal.Names(), expected);
}

// Separates a refused show from a failed one. An ad that is not loaded, or that is shown while
// another plays, is refused as not ready, and a loaded ad survives that. A show error uses the ad
// up. Neither pauses the app.
TEST_F(AdNetworkTest, ShowsThatCannotPlayFailToShowWithoutPausing) {
  AdBehaviour b = Quick();
  AdNetwork::Configure(b);
  Recorder();
  auto notLoaded = Rewarded("early");
  notLoaded->Show();
  engine->Frame(FRAME);
  EXPECT_EQ(journal.Names(), std::vector<std::string>{"failed_to_show"});
  EXPECT_EQ(lastError->code, AD_ERROR_NOT_READY);

  auto first = Rewarded("first"), second = Rewarded("second");
  first->LoadAd({});
  second->LoadAd({});
  engine->RunFrames(5, FRAME);
  journal = {};
  first->Show();
  second->Show();  // while the first is up
  engine->Frame(FRAME);
  // One frame handles both requests in call order, so the refusal of the second follows the
  // opening of the first.
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"opening", "paid", "app-pause", "failed_to_show"}));
  EXPECT_EQ(lastError->code, AD_ERROR_NOT_READY);
  EXPECT_TRUE(second->IsLoaded()) << "a refused show does not use the ad up";
  // Fifteen frames let the first ad play its ten and close, so the next refusal is due to the ad
  // being used up and not to another one on screen.
  engine->RunFrames(15, FRAME);
  journal = {};
  first->Show();  // shown already
  engine->Frame(FRAME);
  EXPECT_EQ(journal.Names(), std::vector<std::string>{"failed_to_show"});
  EXPECT_EQ(lastError->code, AD_ERROR_NOT_READY);

  b.showError = true;
  // The second ad was loaded under the earlier settings and still fails, so the show error is
  // taken from the settings in force at the time of the show.
  AdNetwork::Configure(AdFormat::REWARDED, b);
  journal = {};
  second->Show();
  engine->RunFrames(15, FRAME);
  EXPECT_EQ(journal.Names(), std::vector<std::string>{"failed_to_show"});
  EXPECT_EQ(lastError->code, AD_ERROR_SHOW_FAILED);
  EXPECT_FALSE(second->IsLoaded());
  EXPECT_FALSE(engine->IsApplicationPaused());
}

TEST_F(AdNetworkTest, InteractiveAdsWaitForTheCloseButtonAndRewardOnlyAPlayedLength) {
  AdNetwork::Configure(Quick());
  AdNetwork::SetInteractive(true);
  Recorder();
  // With a length of 1.0 second, 3.0 closes well after the end and earns the reward, while 0.4
  // closes too early. In the first round the ad also has to stay up past its length, because
  // interactive ads do not close by themselves.
  for (double closeAfter : {3.0, 0.4}) {
    SCOPED_TRACE(closeAfter);
    auto ad = Rewarded();
    ad->LoadAd({});
    engine->RunFrames(5, FRAME);
    journal = {};
    ad->Show();
    engine->Frame(FRAME);
    engine->RunFor(closeAfter, FRAME);
    EXPECT_TRUE(AdNetwork::Showing()) << "closed without the user";
    AdNetwork::UserClose();
    // UserClose just records the wish; the next frame carries it out and raises the events.
    EXPECT_TRUE(AdNetwork::Showing()) << "closed inside the call";
    engine->Frame(FRAME);
    EXPECT_FALSE(AdNetwork::Showing());
    std::vector<std::string> expected = {"opening", "paid", "app-pause"};
    if (closeAfter > 1.0) expected.push_back("reward");
    expected.push_back("closed");
    expected.push_back("app-resume");
    EXPECT_EQ(journal.Names(), expected);
  }
  AdNetwork::UserClose();  // nothing plays: nothing happens
  engine->Frame(FRAME);
}

// Show is called from inside the first ad's closed event, while that ad is still being wound up.
// The request has to wait: the app first resumes, and the second ad opens one frame later.
TEST_F(AdNetworkTest, AClosedHandlerMayShowTheNextAdWhichOpensInTheNextFrame) {
  AdNetwork::Configure(Quick());
  Recorder();
  auto first = Rewarded("a"), second = Rewarded("b");
  first->LoadAd({});
  second->LoadAd({});
  engine->RunFrames(5, FRAME);
  first->OnClosed.Subscribe([&] { second->Show(); });
  journal = {};
  first->Show();
  // One frame to open and ten to play, so the first ad closes in the last of these eleven.
  engine->RunFrames(11, FRAME);
  EXPECT_FALSE(engine->IsApplicationPaused());
  engine->Frame(FRAME);
  EXPECT_TRUE(engine->IsPausedBy(PauseSource::FULL_SCREEN_AD));
  EXPECT_EQ(AdNetwork::Showing()->unitId, "b");
}

// ---------------------------------------------------------------- destroyed, freed, reset, engine gone

TEST_F(AdNetworkTest, DestroyedOrFreedAdsRaiseNothingButTheAppStillResumes) {
  AdNetwork::Configure(Quick());
  auto destroyed = Rewarded("destroyed");
  auto freed = Rewarded("freed");
  destroyed->LoadAd({});
  freed->LoadAd({});
  destroyed->Destroy();
  freed.reset();
  // Twice the load latency, so an answer that was still queued would have arrived.
  engine->RunFrames(10, FRAME);
  EXPECT_TRUE(journal.lines.empty());

  auto playing = Rewarded("playing");
  playing->LoadAd({});
  engine->RunFrames(5, FRAME);
  journal = {};
  playing->Show();
  engine->Frame(FRAME);
  ASSERT_TRUE(engine->IsApplicationPaused());
  playing.reset();  // its owner let go while it plays
  engine->RunFrames(10, FRAME);
  EXPECT_FALSE(engine->IsApplicationPaused());
  // No reward or closed line follows. The app pause is missing from the list because this test
  // adds no recorder; the engine is asked directly instead.
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"opening", "paid"}));
}

// Sets up all kinds of unfinished work at once: an interactive ad that would stay up until closed,
// a load in flight and an initialisation in progress. Reset must drop them all without calling
// their handlers.
TEST_F(AdNetworkTest, ResetClosesAPlayingAdSilentlyAndLeavesNothingPending) {
  AdNetwork::Configure(Quick());
  AdNetwork::SetInteractive(true);
  auto* rec = Recorder();
  auto ad = Rewarded("playing");
  ad->LoadAd({});
  engine->RunFrames(5, FRAME);
  ad->Show();
  engine->Frame(FRAME);
  auto pending = Rewarded("pending");
  pending->LoadAd({});
  bool initialised = false;
  AdNetwork::Initialize([&] { initialised = true; });
  journal = {};

  AdNetwork::Reset();
  // Checked without running a frame, since Reset has to lift the pause before it returns. The
  // components are told of it, but the ad raises no closed event.
  EXPECT_FALSE(engine->IsApplicationPaused());
  EXPECT_EQ(journal.Names(), std::vector<std::string>{"app-resume"});
  EXPECT_FALSE(AdNetwork::Showing());
  EXPECT_FALSE(AdNetwork::IsInteractive());
  EXPECT_TRUE(AdNetwork::LoggedEvents().empty());
  // Two seconds, longer than both the load latency and the initialisation delay, so any leftover
  // work would show.
  engine->RunFrames(20, FRAME);
  EXPECT_FALSE(initialised);
  EXPECT_EQ(journal.Names(), std::vector<std::string>{"app-resume"});
  EXPECT_GT(rec->updates, 0);
}

// Loads and playing ads belong to the engine they were started on, while the settings belong to
// the network and carry over to the next engine. The ad objects survive as well, and can be loaded
// again.
TEST_F(AdNetworkTest, AnEngineTakesItsPendingLoadsAndItsPlayingAdAlong) {
  AdBehaviour b = Quick();
  // Differs from the length of 1.0 in Quick, so the check further down can tell that this value
  // was kept.
  b.lengthSeconds = 7.0;
  AdNetwork::Configure(b);
  auto pending = Rewarded("pending");
  auto playing = Rewarded("playing");
  playing->LoadAd({});
  engine->RunFrames(5, FRAME);
  playing->Show();
  engine->Frame(FRAME);
  pending->LoadAd({});
  engine.reset();
  EXPECT_FALSE(AdNetwork::Showing());

  NewEngine();
  EXPECT_FALSE(AdNetwork::Showing());
  EXPECT_EQ(AdNetwork::Behaviour(AdFormat::REWARDED).lengthSeconds, 7.0) << "configuration stays";
  journal = {};
  engine->RunFrames(20, FRAME);
  // The old engine's load would have been due after 5 frames, so 20 quiet frames show that it did
  // not move to the new engine.
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_FALSE(pending->IsLoaded());
  EXPECT_FALSE(engine->IsApplicationPaused());
  pending->LoadAd({});
  engine->RunFrames(5, FRAME);
  EXPECT_TRUE(pending->IsLoaded());
}

// Without an engine there is no frame loop to deliver an answer, so both requests are turned down
// at once. Each logs one message, which gives the count of two, and the callback is not run.
TEST_F(AdNetworkTest, WithoutAnEngineRequestsAreRefusedWithAnError) {
  engine.reset();
  LogCapture log;
  bool done = false;
  AdNetwork::Initialize([&] { done = true; });
  auto ad = Rewarded();
  ad->LoadAd({});
  EXPECT_FALSE(done);
  EXPECT_EQ(log.Count("without an engine"), 2u);
}

// ---------------------------------------------------------------- initialisation and banners

TEST_F(AdNetworkTest, InitialisationCompletesOnceAfterAShortRealTimeDelay) {
  int completions = 0;
  AdNetwork::Initialize([&] { ++completions; });
  EXPECT_FALSE(AdNetwork::IsInitialized());
  engine->Frame(FRAME);
  // One frame is 0.1 seconds, too soon for the completion; the ten frames after it are enough. The
  // count also guards against completing twice.
  EXPECT_EQ(completions, 0);
  engine->RunFrames(10, FRAME);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(AdNetwork::IsInitialized());
}

// Visibility needs three things together: a finished load, not being hidden, and not being
// destroyed. A new banner counts as shown, so it appears on loading without a call to Show.
TEST_F(AdNetworkTest, ABannerIsVisibleWhileLoadedShownAndAliveAndATapOpensThenCloses) {
  AdNetwork::Configure(Quick());
  const AdSize size = AdSize::AnchoredAdaptiveFullWidth();
  EXPECT_EQ(size.width, 720);
  EXPECT_GE(size.height, 100);  // 50 … 90 points at 2 pixels a point
  EXPECT_LE(size.height, 180);
  auto banner = BannerView::Create("b", size, AdPosition::BOTTOM);
  banner->SetPlacement("home");
  banner->OnLoaded.Subscribe([&] { journal.Add("loaded"); });
  banner->OnPaid.Subscribe([&](const AdValue&) { journal.Add("paid"); });
  banner->OnOpening.Subscribe([&] { journal.Add("opening"); });
  banner->OnClosed.Subscribe([&] { journal.Add("closed"); });
  banner->LoadAd({});
  // There is nothing to tap before the load ends. The journal below holds a single opening, so
  // this tap is not kept for later either.
  AdNetwork::TapBanner();  // not on screen yet
  engine->RunFrames(5, FRAME);
  ASSERT_TRUE(AdNetwork::VisibleBanner());
  EXPECT_EQ(AdNetwork::VisibleBanner()->placement, "home");
  EXPECT_EQ(AdNetwork::VisibleBanner()->heightPixels, size.height);
  EXPECT_EQ(banner->GetHeightInPixels(), static_cast<float>(size.height));

  AdNetwork::TapBanner();
  engine->RunFrames(12, FRAME);
  // The payment comes in the same frame as the load, as the banner is on screen at once. The tap
  // is made at 0.5 seconds, the opening follows in the next frame, and the close comes ten frames
  // after the tap. The app is not paused for any of it.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"loaded@5", "paid@5", "opening@6", "closed@15"}));
  EXPECT_FALSE(engine->IsApplicationPaused());

  banner->Hide();
  EXPECT_FALSE(AdNetwork::VisibleBanner());
  banner->Show();
  EXPECT_TRUE(AdNetwork::VisibleBanner());
  banner->Destroy();
  EXPECT_FALSE(AdNetwork::VisibleBanner());
  // Show undoes Hide but cannot bring back a destroyed banner.
  banner->Show();
  EXPECT_FALSE(AdNetwork::VisibleBanner());
}

// ---------------------------------------------------------------- the log

TEST_F(AdNetworkTest, EveryEventAndRequestIsLoggedInMemoryAndAsJsonLines) {
  // The process id keeps test runs on the same machine from sharing a directory.
  const fs::path dir = fs::temp_directory_path() / ("sph_ads_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = AdNetwork::LogFileIn(dir);
  EXPECT_EQ(file.filename(), "ads.jsonl");
  ASSERT_TRUE(AdNetwork::SetLogFile(file));
  AdNetwork::Configure(Quick());
  auto ad = Rewarded("unit-r");
  // Set before LoadAd, so that the very first entry carries the slot too.
  ad->SetPlacement("skip-level");
  ad->LoadAd({});
  engine->RunFrames(5, FRAME);
  ad->Show();
  engine->RunFrames(12, FRAME);
  ad->Destroy();

  // Requests made by the game (load, show, destroy) are logged beside the events that answer them,
  // in one sequence.
  const std::vector<std::string> expected = {"load",   "loaded", "show",   "opening", "impression",
                                             "paid",   "reward", "closed", "destroy"};
  std::vector<std::string> names;
  for (const auto& e : AdNetwork::LoggedEvents()) {
    names.push_back(e.event);
    EXPECT_EQ(e.format, AdFormat::REWARDED);
    EXPECT_EQ(e.slot, "skip-level");
    // The manual wall clock does not move with the frames, so all entries share one stamp although
    // they are spread over more than a second of play.
    EXPECT_EQ(e.unixSeconds, 1'767'225'600);
  }
  EXPECT_EQ(names, expected);

  // Read while the log is still open, so each entry must reach the file when it is logged and not
  // when the file is closed.
  std::ifstream in(file);
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), expected.size());
  EXPECT_EQ(lines[1]["format"], "rewarded");
  EXPECT_EQ(lines[1]["slot"], "skip-level");
  EXPECT_EQ(lines[1]["event"], "loaded");
  EXPECT_NEAR(lines[1]["time"].get<double>(), 0.5, 1e-6);  // game seconds
  EXPECT_EQ(lines[1]["unix"], 1'767'225'600);

  AdNetwork::CloseLogFile();
  fs::remove_all(dir);
  LogCapture log;
  // The directory was removed just above, so the file cannot be created: the call returns false
  // and logs an error naming the file.
  EXPECT_FALSE(AdNetwork::SetLogFile(dir / "missing" / "ads.jsonl"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ads.jsonl"));
}

TEST_F(AdNetworkTest, AFailingLogFileIsClosedWithOneErrorAndEventsStayInMemory) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fail writes";
  // Opening /dev/full succeeds but writing to it fails for lack of space, so the fault appears at
  // the first entry and not in SetLogFile.
  ASSERT_TRUE(AdNetwork::SetLogFile("/dev/full"));
  LogCapture log;
  auto ad = Rewarded();
  ad->LoadAd({});
  engine->RunFrames(5, FRAME);
  // Two events are logged but one error appears, because the file is dropped after the first
  // failed write. Both events are still kept in memory.
  EXPECT_EQ(log.Count("writing the event log"), 1u);
  EXPECT_EQ(AdNetwork::LoggedEvents().size(), 2u);
}

// ---------------------------------------------------------------- the settings text

TEST_F(AdNetworkTest, SettingsTextReadsEveryItemAndNamesTheBadOne) {
  AdBehaviour b;
  std::optional<bool> net;
  std::string error;
  ASSERT_TRUE(AdNetwork::ParseSettings("fill=0.25, latency=2,length=8,watch=3.5,show-error=on,net=off", b, net,
                                       error))
      << error;
  EXPECT_EQ(b.fill, AdBehaviour::Fill::CHANCE);
  EXPECT_EQ(b.fillChance, 0.25);
  EXPECT_EQ(b.latencySeconds, 2.0);
  EXPECT_EQ(b.lengthSeconds, 8.0);
  EXPECT_EQ(b.watch, AdBehaviour::Watch::AFTER);
  EXPECT_EQ(b.closeAfterSeconds, 3.5);
  EXPECT_TRUE(b.showError);
  EXPECT_EQ(net, false);
  // Parsed into the same object, so settings build up: items that are not named keep what the
  // first text gave them.
  ASSERT_TRUE(AdNetwork::ParseSettings("fill=never,watch=early,show-error=off", b, net, error));
  EXPECT_EQ(b.fill, AdBehaviour::Fill::NEVER);
  EXPECT_EQ(b.watch, AdBehaviour::Watch::EARLY);
  EXPECT_FALSE(b.showError);
  EXPECT_EQ(b.latencySeconds, 2.0) << "items not named keep their value";
  // An empty text is valid, unlike an empty item between two commas.
  ASSERT_TRUE(AdNetwork::ParseSettings("", b, net, error));

  struct Bad {
    const char* text;
    const char* error;
  };
  // Messages quote the item as it was written, apart from the empty item, which has nothing to
  // quote. The lower bounds differ: latency may be 0, but a length must be at least 0.1. The nan
  // case matters because every ordered comparison with NaN is false, so a test for values below 0
  // or above 1 would let it through.
  const Bad bad[] = {
      {"latency=abc", "latency=abc: not a number of seconds"},
      {"latency=601", "latency=601: seconds must be from 0 to 600"},
      {"latency=-1", "latency=-1: seconds must be from 0 to 600"},
      {"length=0.05", "length=0.05: seconds must be from 0.1 to 600"},
      {"watch=700", "watch=700: seconds must be from 0 to 600"},
      {"watch=half", "watch=half: not full, early or a number of seconds"},
      {"fill=1.5", "fill=1.5: not always, never or a chance from 0 to 1"},
      {"fill=nan", "fill=nan: not always, never or a chance from 0 to 1"},
      {"latency=inf", "latency=inf: not a number of seconds"},
      {"net=maybe", "net=maybe: not on or off"},
      {"show-error=1", "show-error=1: not on or off"},
      {"speed=3", "speed=3: unknown setting (fill, latency, length, watch, show-error, net)"},
      {"fill", "fill: expected NAME=VALUE"},
      {"fill=always,,net=on", "an empty item between commas"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    AdBehaviour before;
    before.latencySeconds = 9;
    AdBehaviour parsed = before;
    std::optional<bool> n;
    // The bad text follows a valid fill=never, so a parser that applied items as it read them
    // would have changed fill before it found the error. A failed parse must leave both the
    // behaviour and the network setting as they were.
    EXPECT_FALSE(AdNetwork::ParseSettings(std::string("fill=never,") + c.text, parsed, n, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(parsed.fill, before.fill) << "changed on failure";
    EXPECT_EQ(parsed.latencySeconds, 9.0);
    EXPECT_FALSE(n);
  }
}

}  // namespace
