// The rating panel's stars, its store address and its configuration check.
#include <string>
#include <vector>

#include "platform/ui/Slider.h"
#include "platform/ui/Toast.h"
#include "screens/RateUs.h"
#include "tests/screens/ScreensFixture.h"

using screentest::ScreensFixture;
using sph::GameObject;

namespace {

// Checks how the rating panel turns a slider value into stars, which store address it builds, when
// its callbacks run and what it reports about its set-up. ShowPanel hands over the close and open
// callbacks that Closed and Submit call later. The package id is static and shared by all panels,
// so a test that changes it puts it back.
struct RateUsFixture : ScreensFixture {
  GameObject* go = Node("RateUsPanel");
  RateUs* rate = go->AddComponent<RateUs>();
  sph::Slider* slider = nullptr;
  GameObject* stars = nullptr;
  int closed = 0, opened = 0;
  RateUsFixture() {
    GameObject* s = Node("slider", go);
    stars = Node("stars", s);
    // The stars start switched off, so Shown counts only those the panel has lit.
    for (int i = 0; i < 5; ++i) Node("star" + std::to_string(i), stars)->SetActive(false);
    slider = s->AddComponent<sph::Slider>();
  }
  void Show() { rate->ShowPanel([this] { ++closed; }, [this] { ++opened; }); }
  int Shown() const {
    int n = 0;
    for (int i = 0; i < 5; ++i) n += stars->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(RateUsFixture, SliderPicksStarsInFifthsFromFivePercent) {
  Show();
  struct Case {
    float value;
    int shown;
    int maxStar;
  };
  // In order: each row starts from the state the row before left.
  const Case cases[] = {
      {0.30f, 2, 2}, {0.04f, 0, 2}, {0.05f, 1, 1}, {0.20f, 2, 2}, {0.40f, 3, 3},
      {0.60f, 4, 4}, {0.79f, 4, 4}, {0.80f, 5, 5}, {1.00f, 5, 5},
  };
  // A value on a border belongs to the higher star: 0.20 lights two, 0.79 still four, 0.80 five.
  // Below 0.05 no star is lit, yet maxStar keeps its last value, which is why the 0.04 row expects
  // the 2 left by the 0.30 row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    rate->OnSliderChanged(c.value);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(rate->maxStar, c.maxStar);
  }
  // The last row left maxStar at 5, so a 4 can only come from this change reaching the panel.
  slider->SetValue(0.65f);
  EXPECT_EQ(rate->maxStar, 4) << "the panel listens to the slider";
}

TEST_F(RateUsFixture, StoreAddressIsTheMarketPageOfThePackage) {
  EXPECT_EQ(rate->targetUrl, "market://details?id=" + RateUs::packageId);
  const std::string saved = RateUs::packageId;
  RateUs::packageId = "org.example.balls";
  // A new panel is needed because the address is built when the component is added.
  GameObject* other = Node("other");
  EXPECT_EQ(other->AddComponent<RateUs>()->targetUrl, "market://details?id=org.example.balls");
  RateUs::packageId = saved;
}

TEST_F(RateUsFixture, SubmitAndCloseCallTheirCallbackAndHide) {
  Show();
  rate->OnSliderChanged(1.0f);
  rate->Submit();
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(UIUtil::LastOpenedUrl(), rate->targetUrl);
  // Submit hid the panel; it is switched on again so that the hide by Closed can be seen.
  go->SetActive(true);
  rate->Closed();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(RateUsFixture, ASwitchedOffPanelTakesNoCallbacks) {
  // Has to be set before Show, since it is ShowPanel that then declines the callbacks.
  rate->isClosed = true;
  Show();
  rate->Submit();
  EXPECT_EQ(opened, 0);
}

TEST_F(RateUsFixture, MisconfigurationIsToastedWhileShown) {
  rate->targetUrl = "https://example.invalid/app";
  engine.Frame(FRAME);
  std::vector<std::string> shown;
  for (const auto& t : sph::Toast::Shown()) shown.push_back(t.message);
  EXPECT_EQ(shown, (std::vector<std::string>{"评价组件检测：异常，配置跳转必须设置为Android协议",
                                              "评价组件检测：异常，关闭评价回调事件没有被设置",
                                              "评价组件检测：异常，打开评价回调事件没有被设置"}));
  // Both causes are removed, the address and the missing callbacks, so another frame must leave
  // the count at three.
  rate->targetUrl = RateUs::StoreUrl();
  Show();
  engine.Frame(FRAME);
  EXPECT_EQ(sph::Toast::Shown().size(), 3u);
}

}  // namespace
