// The guides' pages read as one: every page's text of the runner's guide and
// of the follow scene's first-start guide is shown at the same size, and
// each fits its box at that size.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/i18n/Catalogs.h"
#include "platform/i18n/Translate.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTester.h"
#include "scenes/SceneRegistry.h"
#include "scenes/UiKit.h"

namespace {

struct Seen {
  std::set<int> sizes;
  int pages = 0;
};

// The shown size of each page's text under the guide page `guide`.
void Read(const char* scene, int level, const char* guide, Seen& seen) {
  sph::Log::SetEcho(false);
  sph::Prefs::OpenInMemory();
  sph::Prefs::SetInt("LEVEL", level);
  sph::Engine engine;
  SceneRegistry::RegisterAll(engine);
  engine.LoadSceneNow(scene);
  engine.RunFrames(2, 1.0 / 60.0);
  sph::GameObject* content = sph::UiTester::FindControl(std::string(guide) + "/view/content");
  ASSERT_NE(content, nullptr) << scene;
  for (sph::Transform* page : content->transform()->Children()) {
    sph::GameObject* text = sph::UiTester::FindControl(page->gameObject()->Path() + "/text");
    ASSERT_NE(text, nullptr) << page->gameObject()->Path();
    const auto* t = text->GetComponent<sph::Text>();
    const int size = t->ShownFontSize();
    seen.sizes.insert(size);
    ++seen.pages;
    const glm::vec2 need = sph::Text::EstimateSize(t->Shown(), static_cast<float>(size));
    const sph::Rect box = sph::RectTransformOf(text)->rect();
    EXPECT_LE(need.x, box.width + 1.0f) << page->gameObject()->Path();
    EXPECT_LE(need.y, box.height + 1.0f) << page->gameObject()->Path();
  }
}

TEST(GuideText, EveryGuidePageShowsItsTextAtOneSize) {
  Seen seen;
  Read("MainScene", 2, "PopupNoobGuidePanel", seen);
  Read("FollowScene", 1, "PageGuide", seen);
  EXPECT_EQ(seen.pages, 3 + 7);
  EXPECT_EQ(seen.sizes, (std::set<int>{UiKit::GUIDE_TEXT_SIZE}));
}

// In every shipped language too, each guide in one size: it is set by the
// texts as the player reads them, so a longer translation shrinks every page
// of its guide, not its own page alone.
TEST(GuideText, EveryLanguageShowsItsGuideAtOneSize) {
  const std::vector<std::string> languages = sph::AvailableLanguages(SPHAERA_LOCALE_DIR);
  ASSERT_GE(languages.size(), 10u) << "catalogues not built in " << SPHAERA_LOCALE_DIR;
  for (const std::string& code : languages) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(sph::LoadCatalog(SPHAERA_LOCALE_DIR, code));
    Seen runner, follow;
    Read("MainScene", 2, "PopupNoobGuidePanel", runner);
    Read("FollowScene", 1, "PageGuide", follow);
    EXPECT_EQ(runner.pages + follow.pages, 3 + 7);
    for (const Seen* guide : {&runner, &follow})
      EXPECT_EQ(guide->sizes.size(), 1u) << "smallest " << *guide->sizes.begin() << ", largest " << *guide->sizes.rbegin();
  }
  sph::SetActiveCatalog(nullptr, "");
}

TEST(GuideText, ALongerTextShrinksEveryPageTogether) {
  const std::vector<UiKit::GuideSheet> fits = {{"", "A", "short"}, {"", "B", "two\nlines"}};
  EXPECT_EQ(UiKit::GuideTextSize(fits), UiKit::GUIDE_TEXT_SIZE);
  std::vector<UiKit::GuideSheet> one = fits;
  one.push_back({"", "C", "a line too long for the box at full size"});
  const int shrunk = UiKit::GuideTextSize(one);
  EXPECT_LT(shrunk, UiKit::GUIDE_TEXT_SIZE);
  EXPECT_LE(sph::Text::EstimateSize(one.back().text, static_cast<float>(shrunk)).x, UiKit::GUIDE_TEXT_BOX.x);
  EXPECT_EQ(UiKit::GuideTextSize({{"", "D", "x\nx\nx\nx\nx\nx\nx\nx\nx"}}), UiKit::GUIDE_TEXT_MIN_SIZE);
}

}  // namespace
