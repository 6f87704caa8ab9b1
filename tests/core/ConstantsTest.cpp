/*
 * Pins down the numbers, names and key strings of the shared enumerations, so that an edit which
 * shifts or renames a member fails here. Numeric checks go through V, which strips the enumeration
 * type. Name checks go through ToString and the FromName parsers, first as a round trip and then
 * against lists typed by hand, because a round trip alone would still succeed after a consistent
 * rename. Enumerations with explicit values are compared with their numbers instead.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/PrefKeys.h"

namespace {

// Reduces a scoped enumeration member to its number, so that members of different enumerations can
// share one table and be compared with plain integers.
template <class E>
int32_t V(E e) {
  return static_cast<int32_t>(e);
}

// Samples members late in their enumerations on purpose: a member inserted or dropped earlier
// shifts them. One more entry before E_UI::SETTING, for example, would turn its 8 into 9 and fail
// that row.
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
  // The pairs hold bare numbers, so the row index in the message is what tells which member went
  // wrong.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
  // MODE can be assigned at run time, so this also depends on tests in the same process putting it
  // back after a change, as the DevLog test does.
  EXPECT_EQ(Constants::MODE, Constants::DEBUG_MODE::PROD);
}

TEST(ConstantsTest, MemberNamesAreTheTextsOnTheBusAndInTheStore) {
  EXPECT_EQ(ToString(Constants::EVENT::CLICKED_PLAY_IN_MAIN), "CLICKED_PLAY_IN_MAIN");
  EXPECT_EQ(ToString(Constants::AD::CALLBACK_GUIDE_CLOSED), "CALLBACK_GUIDE_CLOSED");
  EXPECT_EQ(ToString(Constants::STORE::GOLD), "GOLD");
  EXPECT_EQ(ToString(Constants::E_GAMESTATUS::X3Gold_AD_LOADING_TIMEOUT), "X3Gold_AD_LOADING_TIMEOUT");
  // 14 is one past CLICKED_REWARD_AD_IN_SHOP (13) and -1 lies below the first member. Values
  // outside the enumeration give empty text, which ExpectMembersInOrder relies on to find the end
  // of a list.
  EXPECT_EQ(ToString(static_cast<Constants::EVENT>(14)), "");
  EXPECT_EQ(ToString(static_cast<Constants::AD>(-1)), "");

  // Every name parses back to its own member, and no name belongs to both bus enumerations.
  for (int32_t i = 0; i <= V(Constants::EVENT::CLICKED_REWARD_AD_IN_SHOP); ++i) {
    auto e = static_cast<Constants::EVENT>(i);
    // The parser returns an optional. Comparing it with a plain member also fails when it is
    // empty, so no separate has_value check is needed.
    EXPECT_EQ(EventFromName(ToString(e)), e) << i;
    // Event and ad members reach the bus as plain text, so a name present in both enumerations
    // would make two different messages indistinguishable to listeners.
    EXPECT_FALSE(AdFromName(ToString(e)).has_value()) << ToString(e);
  }
  for (int32_t i = 0; i <= V(Constants::AD::CALLBACK_X3GOLD_LOADING_TIMEOUT_OLD); ++i) {
    auto a = static_cast<Constants::AD>(i);
    EXPECT_EQ(AdFromName(ToString(a)), a) << i;
    EXPECT_FALSE(EventFromName(ToString(a)).has_value()) << ToString(a);
  }
  // Parsing is case-sensitive and takes names only: "3" is refused although 3 is the value of
  // CLICKED_PLAY_IN_MAIN.
  EXPECT_FALSE(EventFromName("clicked_play_in_main").has_value());
  EXPECT_FALSE(EventFromName("3").has_value());
  EXPECT_EQ(StoreFromName("SHOP_ITEMS"), Constants::STORE::SHOP_ITEMS);
}

// Every member of the enumerations whose names travel as text (bus events,
// settings keys, logged states), written out by hand in declaration order:
// member i has value i. A renamed, misspelt, dropped or reordered member
// fails here even though the code's own name lists would still agree with
// themselves.
template <class E>
void ExpectMembersInOrder(const char* enumeration, std::string_view listed) {
  std::vector<std::string> want;
  std::istringstream in{std::string(listed)};
  // Names are split on whitespace. The lists below are built from adjacent literals, which the
  // compiler joins without a separator, so each continued literal must end in a space or two names
  // would fuse into one.
  for (std::string w; in >> w;) want.push_back(w);
  for (size_t i = 0; i < want.size(); ++i) {
    const auto e = static_cast<E>(static_cast<int32_t>(i));
    // A non-fatal check, so one dropped member shows as a run of mismatches from its position
    // onward, which points at where the order broke.
    EXPECT_EQ(ToString(e), want[i]) << enumeration << " value " << i;
  }
  // The first value after the list must have no name. With the three names of E_DEAD_REASON, value
  // 3 has to give empty text; a fourth member added in code but not listed here is caught by this
  // line.
  EXPECT_EQ(ToString(static_cast<E>(static_cast<int32_t>(want.size()))), "") << enumeration << " has extra members";
}

TEST(ConstantsTest, EveryMemberNameAsWrittenInTheGame) {
  using C = Constants;
  // Position gives the value: NORMAL is 0, NewLOADING is 3 and ENDING, the thirteenth word, is 12,
  // which agrees with the number table above. A new member must be inserted here at the same
  // position as in the enumeration.
  ExpectMembersInOrder<C::E_UI>(
      "E_UI", "NORMAL DEAD GUIDE NewLOADING X3Gold QUIT SECOND_SCENE SHOP SETTING FAIL HOME PLAYING ENDING");
  ExpectMembersInOrder<C::E_GAMESTATUS>(
      "E_GAMESTATUS",
      "NORMAL DEAD_ING DEAD_YES DEAD_NO DEAD_AD_NO_READY DEAD_AD_TO_FREQUENTLY DEAD_AD_SHOWERR DEAD_AD_CLOSED "
      "DEAD_AD_LOADING_TIMEOUT DEAD_AD_SHOWING DEAD_LOADING DEAD_TIMEOUT DEAD_SHOWING DEAD_SUCCESS DEAD_FAIL "
      "DEAD_AD_DONE GUIDE_AD_READY GUIDE_AD_LOADING GUIDE_ING GUIDE_AD_NO_READY GUIDE_YES GUIDE_AD_SHOWING "
      "GUIDE_AD_SHOWERR GUIDE_AD_SUCCESS GUIDE_AD_TIMEOUT X3Gold_AD_SUCCESS X3Gold_AD_TIMEOUT X3Gold_AD_READY "
      "X3Gold_AD_NO_READY X3Gold_AD_YES X3Gold_AD_SHOW_ERROR X3Gold_AD_DISMISSED X3Gold_AD_RECEIVE "
      "X3Gold_AD_SHOWING X3Gold_AD_DONE X3Gold_AD_LOADING X3Gold_AD_NO X3Gold_AD_LOADING_TIMEOUT "
      "X3Gold_AD_TO_FREQUENTLY X3Gold_AD_CLOSED AGAIN_AD_SUCCESS AGAIN_AD_SHOWERROR AGAIN_AD_NOT_READY AGAIN_ING");
  ExpectMembersInOrder<C::PLAYER_BALL_STATUS>("PLAYER_BALL_STATUS", "FAIL ROAD FINISH_LINE START_STAIR END_STAIR");
  ExpectMembersInOrder<C::E_DEAD_REASON>("E_DEAD_REASON", "KILL WATER SCORE");
  ExpectMembersInOrder<C::STORE>("STORE", "CURRENT_BALL GOLD SHOP_ITEMS");
  ExpectMembersInOrder<C::ADS_LOG_TYPE>("ADS_LOG_TYPE", "HOME_PLAY");
  ExpectMembersInOrder<C::EVENT>(
      "EVENT",
      "CLICKED_RETRY_IN_FAIL CLICKED_RETRY_IN_FINISH CLICKED_SKIP_IN_FAIL CLICKED_PLAY_IN_MAIN "
      "CLICKED_NEXT_LEVEL_IN_FINISH CLICKED_SETTING_IN_HEAD CLICKED_HAPTIC_IN_SETTING CLICKED_SOUND_IN_SETTING "
      "CLICKED_INFO_IN_SETTING CLICKED_REWARD_GOLD_IN_FINISH CLICKED_SHOP_IN_MAIN CLICKED_CLOSE_IN_SHOP "
      "CLICKED_UNLOCK_IN_SHOP CLICKED_REWARD_AD_IN_SHOP");
  ExpectMembersInOrder<C::AD>(
      "AD",
      "CLICKED_X3GOLD_LOADING CALLBACK_GUIDE_CLOSED CALLBACK_RETRY_IN_FAIL_CLOSED CALLBACK_COMPLETED_OPEN "
      "CALLBACK_COMPLETED_CLOSED CALLBACK_X3GOLD_SUCCESS_CLOSED CALLBACK_X3GOLD_ERROR_CLOSED "
      "CALLBACK_X3GOLD_LOADING_TIMEOUT CLICKED_DIALOG_CLOSED_IN_FINISH CALLBACK_REWARD_GOLD_IN_SHOP_SUCCESS_CLOSED "
      "CALLBACK_REWARD_GOLD_IN_SHOP_ERROR_CLOSED CALLBACK_REWARD_GOLD_IN_SHOP_LOADING_TIMEOUT "
      "CALLBACK_SKIP_IN_SHOP_SUCCESS_CLOSED CALLBACK_SKIP_IN_SHOP_ERROR_CLOSED CALLBACK_SKIP_IN_SHOP_LOADING_TIMEOUT "
      "CALLBACK_START_LOADING_CLOSED CLICKED_SKIP_IN_FAIL_DIALOG CLICKED_RETRY_IN_FAIL_DIALOG "
      "CALLBACK_SKIP_IN_FAIL_DIALOG_SUCCESS_CLOSED CALLBACK_SKIP_IN_FAIL_DIALOG_ERROR_CLOSED "
      "CALLBACK_SKIP_IN_FAIL_DIALOG_TIMEOUT_CLOSED CALLBACK_RETRY_IN_FAIL_DIALOG_CLOSED "
      "CLICKED_SKIP_IN_FAIL_SUCCESS_DIALOG CLICKED_NEXT_IN_FINISH_OLD CALLBACK_NEXT_IN_FINISH_OLD "
      "CLICKED_RETRY_IN_FINISH_OLD CLICKED_REWARD_IN_FINISH_OLD CALLBACK_RETRY_IN_FINISH_OLD "
      "CALLBACK_X3GOLD_SUCCESS_CLOSED_OLD CALLBACK_X3GOLD_ERROR_CLOSED_OLD CALLBACK_X3GOLD_LOADING_TIMEOUT_OLD");
  ExpectMembersInOrder<LOADINGSTART_ENUM>("LOADINGSTART_ENUM", "NO LOADING SHOWING SHOW SHOWERR QUIT");
  ExpectMembersInOrder<NOTSTARTENUM>(
      "NOTSTARTENUM", "NO WATCH LOADING PLAYING SHOWING RECEIVE RECEIVE_DONE NOT_RECEIVE_DONE CLOSE QUIT QUIT_FAIL");
  // The words are the same as for LOADINGSTART_ENUM, but the type differs, so this exercises a
  // separate ToString overload and name list.
  ExpectMembersInOrder<NOTFINISHENUM>("NOTFINISHENUM", "NO LOADING SHOWING SHOW SHOWERR QUIT");
  ExpectMembersInOrder<RevivalAdEnum>("RevivalAdEnum", "NO LOADING SHOW FINISH QUIT");
}

// The enumerations with values of their own have no text form; naming each
// member here makes a misspelt one fail to compile and a wrong value fail.
TEST(ConstantsTest, GoldAndStarMembersCarryTheirValues) {
  // The amounts rise by 10 per ball up to 100 for BALL_1024, then jump by 20 to 120 for BALL_2048.
  // They are written out because no single step formula fits them all.
  const std::pair<E_GOLD, int32_t> gold[] = {
      {E_GOLD::BALL_2, 10},    {E_GOLD::BALL_4, 20},    {E_GOLD::BALL_8, 30},      {E_GOLD::BALL_16, 40},
      {E_GOLD::BALL_32, 50},   {E_GOLD::BALL_64, 60},   {E_GOLD::BALL_128, 70},    {E_GOLD::BALL_256, 80},
      {E_GOLD::BALL_512, 90},  {E_GOLD::BALL_1024, 100}, {E_GOLD::BALL_2048, 120},
  };
  for (const auto& [member, value] : gold) EXPECT_EQ(V(member), value);
  const StarLevel stars[] = {StarLevel::Ball_2,   StarLevel::Ball_4,   StarLevel::Ball_8,    StarLevel::Ball_16,
                             StarLevel::Ball_32,  StarLevel::Ball_64,  StarLevel::Ball_128,  StarLevel::Ball_256,
                             StarLevel::Ball_512, StarLevel::Ball_1024, StarLevel::Ball_2048};
  // Relies on the array being in ascending order: index 0 gives 2 << 0 = 2 and index 10 gives 2 <<
  // 10 = 2048.
  for (size_t i = 0; i < std::size(stars); ++i) EXPECT_EQ(V(stars[i]), 2 << i);
}

// The tab number goes into the key as unpadded decimal, and 12 covers more than one digit. Values
// saved under one spelling are not found under another, so these texts have to stay stable.
TEST(ConstantsTest, ShopKeysFollowTheTabNumber) {
  EXPECT_EQ(PrefKeys::ShopKey(1), "shop_1");
  EXPECT_EQ(PrefKeys::ShopCurKey(2), "shop_2_cur");
  EXPECT_EQ(PrefKeys::ShopCurKey(12), "shop_12_cur");
  EXPECT_EQ(PrefKeys::IS_AUDIO_OPEN, "isAudioOpen");
  EXPECT_EQ(PrefKeys::GUIDE, "guide");
}

}  // namespace
