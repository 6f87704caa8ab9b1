#include <gtest/gtest.h>

#include "core/Constants.h"
#include "core/PrefKeys.h"

namespace {

template <class E>
int32_t V(E e) {
  return static_cast<int32_t>(e);
}

TEST(ConstantsTest, ValuesThatOtherCodeStoresOrCompares) {
  using C = Constants;
  const std::pair<int32_t, int32_t> cases[] = {
      {V(C::DEBUG_MODE::DEV), 0},
      {V(C::DEBUG_MODE::PROD), 1},
      {V(C::ENV::ENV_MODE), 1},
      {V(C::E_UI::NewLOADING), 3},
      {V(C::E_UI::SETTING), 8},
      {V(C::E_UI::ENDING), 12},
      {V(C::E_GAMESTATUS::DEAD_AD_DONE), 15},
      {V(C::E_GAMESTATUS::GUIDE_AD_READY), 16},
      {V(C::E_GAMESTATUS::X3Gold_AD_SUCCESS), 25},
      {V(C::E_GAMESTATUS::X3Gold_AD_DONE), 34},
      {V(C::E_GAMESTATUS::AGAIN_ING), 43},
      {V(C::PLAYER_BALL_STATUS::END_STAIR), 4},
      {V(C::E_DEAD_REASON::SCORE), 2},
      {V(C::STORE::SHOP_ITEMS), 2},
      {V(C::EVENT::CLICKED_PLAY_IN_MAIN), 3},
      {V(C::EVENT::CLICKED_REWARD_AD_IN_SHOP), 13},
      {V(C::AD::CALLBACK_START_LOADING_CLOSED), 15},
      {V(C::AD::CALLBACK_X3GOLD_LOADING_TIMEOUT_OLD), 30},
      {V(LOADINGSTART_ENUM::QUIT), 5},
      {V(NOTSTARTENUM::QUIT_FAIL), 10},
      {V(NOTFINISHENUM::SHOWERR), 4},
      {V(RevivalAdEnum::QUIT), 4},
      {V(E_GOLD::BALL_1024), 100},
      {V(E_GOLD::BALL_2048), 120},
      {V(StarLevel::Ball_2048), 2048},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
  EXPECT_EQ(Constants::MODE, Constants::DEBUG_MODE::PROD);
}

TEST(ConstantsTest, MemberNamesAreTheTextsOnTheBusAndInTheStore) {
  EXPECT_EQ(ToString(Constants::EVENT::CLICKED_PLAY_IN_MAIN), "CLICKED_PLAY_IN_MAIN");
  EXPECT_EQ(ToString(Constants::AD::CALLBACK_GUIDE_CLOSED), "CALLBACK_GUIDE_CLOSED");
  EXPECT_EQ(ToString(Constants::STORE::GOLD), "GOLD");
  EXPECT_EQ(ToString(Constants::E_GAMESTATUS::X3Gold_AD_LOADING_TIMEOUT), "X3Gold_AD_LOADING_TIMEOUT");
  EXPECT_EQ(ToString(static_cast<Constants::EVENT>(14)), "");
  EXPECT_EQ(ToString(static_cast<Constants::AD>(-1)), "");

  // Every name parses back to its own member, and no name belongs to both bus enumerations.
  for (int32_t i = 0; i <= V(Constants::EVENT::CLICKED_REWARD_AD_IN_SHOP); ++i) {
    auto e = static_cast<Constants::EVENT>(i);
    EXPECT_EQ(EventFromName(ToString(e)), e) << i;
    EXPECT_FALSE(AdFromName(ToString(e)).has_value()) << ToString(e);
  }
  for (int32_t i = 0; i <= V(Constants::AD::CALLBACK_X3GOLD_LOADING_TIMEOUT_OLD); ++i) {
    auto a = static_cast<Constants::AD>(i);
    EXPECT_EQ(AdFromName(ToString(a)), a) << i;
    EXPECT_FALSE(EventFromName(ToString(a)).has_value()) << ToString(a);
  }
  EXPECT_FALSE(EventFromName("clicked_play_in_main").has_value());
  EXPECT_FALSE(EventFromName("3").has_value());
  EXPECT_EQ(StoreFromName("SHOP_ITEMS"), Constants::STORE::SHOP_ITEMS);
}

TEST(ConstantsTest, ShopKeysFollowTheTabNumber) {
  EXPECT_EQ(PrefKeys::ShopKey(1), "shop_1");
  EXPECT_EQ(PrefKeys::ShopCurKey(2), "shop_2_cur");
  EXPECT_EQ(PrefKeys::ShopCurKey(12), "shop_12_cur");
  EXPECT_EQ(PrefKeys::IS_AUDIO_OPEN, "isAudioOpen");
  EXPECT_EQ(PrefKeys::GUIDE, "guide");
}

}  // namespace
