#pragma once
// A fresh engine and settings store per test, and builders for the small
// interface pieces the screen rules need.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "analytics/FirebaseManager.h"
#include "analytics/GameFirebase.h"
#include "screens/UIUtil.h"

namespace screentest {

struct ScreensFixture : ::testing::Test {
  ScreensFixture() {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    sph::Network::SetReachable(true);
    UIUtil::SetUrlOpener([](const std::string&) {});
    UIUtil::ClearLastOpenedUrl();
  }
  ~ScreensFixture() override {
    sph::Network::SetReachable(true);
    UIUtil::SetUrlOpener(nullptr);
  }

  static constexpr double FRAME = 1.0 / 60.0;

  sph::GameObject* Node(const std::string& name, sph::GameObject* parent = nullptr) {
    return sph::CreateUiObject(name, parent ? parent->transform() : nullptr);
  }
  sph::GameObject* ButtonNode(const std::string& name, sph::GameObject* parent) {
    sph::GameObject* b = Node(name, parent);
    b->AddComponent<sph::Image>();
    b->AddComponent<sph::Button>();
    return b;
  }
  sph::Text* Label(const std::string& name, sph::GameObject* parent) {
    return Node(name, parent)->AddComponent<sph::Text>();
  }
  static sph::Button* ButtonOf(const sph::Ref<sph::GameObject>& o) {
    return o ? o->GetComponent<sph::Button>() : nullptr;
  }
  // A reporter that is ready at once, so a screen's reports reach the
  // service's record in the frame they are made; the record starts empty.
  void ReadyAnalytics() {
    sph::AnalyticsSdk::Reset();
    sph::AnalyticsSdk::Configure({sph::AnalyticsDependencyStatus::Available(), 0.0, false});
    auto* fb = sph::CreateObject("Firebase");
    fb->AddComponent<FirebaseManager>();
    fb->AddComponent<GameFirebase>();
    engine.Frame(FRAME);
    sph::AnalyticsSdk::ClearLoggedEvents();
  }
  // Runs game frames for `seconds` of real time at 60 frames a second.
  void Run(double seconds) { engine.RunFor(seconds, FRAME); }

  sph::Engine engine;
};

}  // namespace screentest
