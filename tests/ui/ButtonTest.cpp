// Click listeners: binding the way the screens bind them.
#include <vector>

#include "platform/ui/UiTester.h"
#include "tests/ui/UiFixture.h"

using namespace sph;
using uitest::UiFixture;

namespace {

// The screens' binding helper: every listener off, then the new one on.
void Bind(Button* b, std::function<void()> action) {
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener(std::move(action));
}

TEST_F(UiFixture, RebindingLeavesExactlyOneListener) {
  Button* b = MakeButton("yesBtn", {360, 640}, {200, 100}, nullptr);
  b->onClick.AddListener([] {});  // one bound in the scene
  std::vector<int> calls;
  for (int i = 0; i < 3; ++i) Bind(b, [&calls, i] { calls.push_back(i); });
  EXPECT_EQ(b->onClick.ListenerCount(), 1u);
  EXPECT_TRUE(UiTester::Tap("yesBtn"));
  EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(UiFixture, ListenerRebindingDuringTheClickTakesEffectNextClick) {
  Button* b = MakeButton("btn", {360, 640}, {200, 100}, nullptr);
  std::vector<char> calls;
  Bind(b, [&] {
    calls.push_back('a');
    Bind(b, [&] { calls.push_back('b'); });
  });
  UiTester::Tap("btn");
  UiTester::Tap("btn");
  EXPECT_EQ(calls, (std::vector<char>{'a', 'b'}));
}

TEST(UiEvent, EmptyActionIsNotAListener) {
  UiEvent<> e;
  EXPECT_EQ(e.AddListener(nullptr), 0);
  EXPECT_EQ(e.ListenerCount(), 0u);
  e.Invoke();  // nothing to run, nothing thrown
  int n = 0;
  const int id = e.AddListener([&] { ++n; });
  EXPECT_TRUE(e.RemoveListener(id));
  EXPECT_FALSE(e.RemoveListener(id));
  e.Invoke();
  EXPECT_EQ(n, 0);
}

}  // namespace
