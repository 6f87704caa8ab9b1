#include "app/FaultSweepFlows.h"

namespace sph_app {

namespace {

// The ad network every flow starts with: every load fills after 1 s, every
// full-screen ad plays 3 s and is watched to its end.
#define SWEEP_ADS "--ads latency=1,length=3"
// The follow scene past its first-run guide.
#define SWEEP_FOLLOW "--set guide=1 " SWEEP_ADS

// The runner's start screen, which it opens behind: Start, once it shows.
const SweepAnswer RUNNER_START{"PopupNewLoadingPanel/startBtn", ""};

// The runner's home page with nothing over it; tapping Play starts a run.
SweepEnd RunnerHome() {
  return {{"PlayPanel"},
          {"PopupDialog", "PopupLoadingPanel", "fullLoading", "PopupGameEndConfirmPanel", "PopupNewLoadingPanel",
           "PopupNoobGuidePanel", "ShopPanel", "PopupRewardLoadingInShopPanel"},
          {},
          {"tap PlayPanel", "wait 0.5", "expect hidden PlayPanel"}};
}

// The runner's home page, and a whole next run from it: lost, skipped for a
// rewarded ad watched to its end, one level on. Flows that show interstitials
// end in this one: a handler they left armed runs on the next return to the
// app, in the middle of the next flow.
SweepEnd RunnerHomeThenSkip() {
  SweepEnd end = RunnerHome();
  end.next.insert(end.next.end(), {"wait until shown PopupDialog 90", "expect text PopupDialog/title Fail",
                                   "tap PopupDialog/yesBtn", "wait until shown PlayPanel 30", "wait 1",
                                   "expect hidden fullLoading", "expect hidden PopupDialog", "expect pref LEVEL 4"});
  return end;
}

// The follow scene's home page, level 1 again; tapping it starts a run.
SweepEnd FollowHome() {
  return {{"PageMain"},
          {"PageDialogOld", "PageLoadingOld", "FullLoading", "PageFinishOld", "PageStartLoading"},
          {},
          {"tap PageMain", "wait 0.5", "expect shown PagePlaying"}};
}

// The runner's shop, usable again: closed, the home page's Play starts a run.
SweepEnd RunnerShop() {
  return {{"ShopPanel"},
          {"PopupRewardLoadingInShopPanel", "PopupDialog", "fullLoading"},
          {},
          {"tap ShopPanel/closeBtn", "wait 0.5", "tap PlayPanel", "wait 0.5", "expect hidden PlayPanel"}};
}

// The runner's course 0 won with ball 256 (80 gold), steered by hand.
const std::vector<std::string> WIN_COURSE_0 = {
    "home", "tap PlayPanel", "press 0.5 0.3", "wait 2.5", "drag 0.5 0.3 0.25 0.3 0.5", "wait 19.5",
    "drag 0.25 0.3 0.5 0.3 0.5", "wait 2.5", "drag 0.5 0.3 0.7 0.3 0.5", "wait until finished 60", "release",
    "expect ball 256", "wait until shown btnNext 5"};

// The guide played to its Start with the interstitial failing to show: what
// it leaves behind meets the flows that follow.
const std::vector<std::string> GUIDE_AD_FAILED = {
    "home", "tap GuideBtn", "wait 2", "tap PopupNoobGuidePanel/nextBtn", "wait 0.5", "tap PopupNoobGuidePanel/nextBtn",
    "wait 0.5", "ads show-error on", "tap PopupNoobGuidePanel/nextBtn", "wait 1", "ads show-error off",
    "expect hidden PopupNoobGuidePanel", "wait 1"};

std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

std::vector<SweepFlow> BuildFlows() {
  std::vector<SweepFlow> f;
  // A lost run skipped for a rewarded ad, or restarted.
  f.push_back({"skip",
               "--scene MainScene --set LEVEL=3 --set PATHCREATORID=0 " SWEEP_ADS,
               {"home", "tap PlayPanel", "wait until shown PopupDialog 90", "expect text PopupDialog/title Fail"},
               {"tap PopupDialog/yesBtn"},
               "death",
               {0, 0, 1, 0},
               {{"PopupDialog/yesBtn", "PopupDialog/noBtn"}},
               {RunnerHome()}});
  // A won run's gold tripled for a rewarded ad, or paid plainly.
  f.push_back({"triple",
               "--scene MainScene --set LEVEL=2 --set PATHCREATORID=0 " SWEEP_ADS,
               WIN_COURSE_0,
               {"tap btnReward"},
               "level",
               {240, 80, 1, 1},
               {{"PopupDialog/yesBtn", "PopupDialog/noBtn"}, {"btnNext", ""}},
               {RunnerHome()}});
  // Both again after a guide whose interstitial failed to show.
  f.push_back(f[0]);
  f.back().name = "skip_after_guide";
  f.back().prefix = Then(GUIDE_AD_FAILED, f[0].prefix);
  f.push_back(f[1]);
  f.back().name = "triple_after_guide";
  f.back().prefix = Then(GUIDE_AD_FAILED, f[1].prefix);
  // The follow scene's lost level 1 skipped for a rewarded ad (on to the
  // runner), or restarted.
  SweepEnd followSkipped = RunnerHome();
  f.push_back({"follow_skip",
               SWEEP_FOLLOW,
               {"wait 1", "tap PageMain", "wait 10", "drag 0.5 0.3 0.7 0.3 0.5", "wait until shown PageDialogOld 20",
                "release", "expect text PageDialogOld/title Fail"},
               {"tap PageDialogOld/yesBtn"},
               "death",
               {0, 0, 1, 0},
               {{"PageDialogOld/yesBtn", "PageDialogOld/noBtn"}, RUNNER_START},
               {followSkipped, FollowHome()}});
  // The follow scene's finish page: three times 30 gold for a rewarded ad,
  // or 30 through its next button; either way on to the runner.
  f.push_back({"follow_reward",
               SWEEP_FOLLOW,
               {"wait 1", "tap PageMain", "wait until finished 60", "wait until shown PageFinishOld/btnNext 3"},
               {"tap PageFinishOld/content/body/box/btnReward"},
               "level",
               {90, 30, 1, 1},
               {{"PageDialogOld/yesBtn", "PageDialogOld/noBtn"}, {"PageFinishOld/btnNext", ""}, RUNNER_START},
               {RunnerHome()}});
  // The runner shop's reward button: 100 gold for a rewarded ad.
  f.push_back({"shop",
               "--scene MainScene --set LEVEL=3 " SWEEP_ADS,
               {"home", "tap ShopBtn", "wait 0.5"},
               {"tap ShopPanel/Tab1/RewardBtn"},
               "shop",
               {100, 0, 0, 0},
               {},
               {RunnerShop()}});
  // The follow scene's ball store: 1,000 gold for a rewarded ad.
  f.push_back({"follow_store",
               SWEEP_FOLLOW,
               {"wait 1", "show PageStore", "wait 0.5"},
               {"tap PageStore/btnRewardAd"},
               "shop",
               {1000, 0, 0, 0},
               {{"PageDialogOld/yesBtn", "PageDialogOld/noBtn"}},
               {{{"PageStore"},
                 {"PageDialogOld", "PageLoadingOld", "FullLoading"},
                 {},
                 {"tap PageStore/btnClose", "wait 0.5", "tap PageMain", "wait 0.5", "expect shown PagePlaying"}}}});
  // The runner's guide with its interstitial on the last page's Start.
  f.push_back({"guide",
               "--scene MainScene --set LEVEL=3 --set PATHCREATORID=0 " SWEEP_ADS,
               {"home"},
               {"tap GuideBtn"},
               "",
               {0, 0, 0, 0},
               {{"PopupNoobGuidePanel/nextBtn", ""}},
               {RunnerHomeThenSkip()}});
  // The runner's start screen: Start plays its interstitial, then home.
  f.push_back({"start_runner",
               "--scene MainScene --set LEVEL=3 --set PATHCREATORID=0 " SWEEP_ADS,
               {"wait 0.1"},
               {"show PopupNewLoadingPanel"},
               "",
               {0, 0, 0, 0},
               {{"PopupNewLoadingPanel/startBtn", ""}},
               {RunnerHomeThenSkip()}});
  // The quit popup: 1,000 gold for its rewarded ad, else its failure texts.
  SweepEnd quitPaid{{"PopupApplicationQuitPanelSuccess"},
                    {"PopupApplicationQuitPanel"},
                    {},
                    {"tap PopupApplicationQuitPanelSuccess/closeBtn", "wait 0.5", "tap PlayPanel", "wait 0.5",
                     "expect hidden PlayPanel"}};
  SweepEnd quitFailed{{"PopupApplicationQuitPanel"}, {}, {{"texts/title", "Loading ad fail"}}, {}};
  f.push_back({"quit",
               "--scene MainScene --set LEVEL=3 " SWEEP_ADS,
               {"home", "show PopupApplicationQuitPanel", "wait 0.5"},
               {"tap PopupApplicationQuitPanel/watchBtn"},
               "",
               {1000, 0, 0, 0},
               {},
               {quitPaid, quitFailed}});
  // Back in the app after a while away: the app-open ad greets the player.
  f.push_back({"app_open",
               "--scene MainScene --set LEVEL=3 --set PATHCREATORID=0 " SWEEP_ADS,
               {"home", "wait 8"},
               {"app pause", "wait 2", "app resume"},
               "",
               {0, 0, 0, 0},
               {},
               {RunnerHomeThenSkip()}});
  return f;
}

}  // namespace

const std::vector<SweepFlow>& SweepFlows() {
  static const std::vector<SweepFlow> flows = BuildFlows();
  return flows;
}

const std::vector<SweepFault>& SweepFaults() {
  // Each fault lasts longer than an ad plays (3 s) or a load answers (1 s),
  // so it meets every step it overlaps.
  static const std::vector<SweepFault> faults = {
      {"net", "net off", "net on", 3.0},
      {"pause", "app pause", "app resume", 2.0},
      {"show_error", "ads show-error on", "ads show-error off", 4.0},
      {"no_fill", "ads fill never", "ads fill always", 4.0},
      {"early", "ads watch early", "ads watch full", 6.0},
  };
  return faults;
}

const SweepFlow* FindSweepFlow(const std::string& name) {
  for (const SweepFlow& f : SweepFlows())
    if (f.name == name) return &f;
  return nullptr;
}

const SweepFault* FindSweepFault(const std::string& name) {
  for (const SweepFault& f : SweepFaults())
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace sph_app
