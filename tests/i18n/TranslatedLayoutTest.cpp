// The layout check measures what the player reads: a label that fits in
// English can overflow in its translation, and the check names it then.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/i18n/MoCatalog.h"
#include "platform/i18n/Translate.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace {

struct TranslatedLayoutTest : uitest::UiFixture {
  void TearDown() override { sph::SetActiveCatalog(nullptr, ""); }
};

TEST_F(TranslatedLayoutTest, TheCheckMeasuresTheTranslation) {
  sph::GameObject* page = Panel("Page", {360, 640}, {720, 1280});
  sph::GameObject* o = sph::CreateUiObject("play", page->transform());
  // 60 wide: "Play" fits once shrunk to its floor (24 px), "Играть" does not.
  uitest::Place(o, {360, 640}, {60, 60});
  auto* t = o->AddComponent<sph::Text>();
  t->text = "Play";
  t->fontSize = 40;
  EXPECT_TRUE(sph::LayoutCheck::Run(engine).empty());

  std::ifstream in(std::string(SPHAERA_I18N_FIXTURES) + "/ru.mo", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  auto ru = sph::MoCatalog::Parse(bytes.str(), error);
  ASSERT_TRUE(ru) << error;
  sph::SetActiveCatalog(std::make_shared<sph::MoCatalog>(std::move(*ru)), "ru");
  const std::vector<sph::LayoutProblem> problems = sph::LayoutCheck::Run(engine);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].what.find("Page/play: text 86 wide in a box 60 wide"), std::string::npos) << problems[0].what;
}

}  // namespace
