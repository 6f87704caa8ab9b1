#pragma once
// The game's shared vocabulary: build mode, the enumerations exchanged between
// subsystems and the string constants that name message keys.
//
// Member names of EVENT and AD travel as event names on the bus and the names
// of STORE are settings keys, so spelling and case are part of the interface:
// ToString(Constants::EVENT::CLICKED_PLAY_IN_MAIN) is "CLICKED_PLAY_IN_MAIN".
// Every enumeration is a 32-bit signed integer; values are fixed (stored and
// reported), never renumber them.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Each list below is the single source of an enumeration's members and of
// their texts, so the two can never drift apart.
#define SPH_CONSTANTS_E_UI(X) \
  X(NORMAL) X(DEAD) X(GUIDE) X(NewLOADING) X(X3Gold) X(QUIT) X(SECOND_SCENE) X(SHOP) X(SETTING) X(FAIL) \
  X(HOME) X(PLAYING) X(ENDING)

#define SPH_CONSTANTS_E_GAMESTATUS(X)                                                                             \
  X(NORMAL) X(DEAD_ING) X(DEAD_YES) X(DEAD_NO) X(DEAD_AD_NO_READY) X(DEAD_AD_TO_FREQUENTLY) X(DEAD_AD_SHOWERR)    \
  X(DEAD_AD_CLOSED) X(DEAD_AD_LOADING_TIMEOUT) X(DEAD_AD_SHOWING) X(DEAD_LOADING) X(DEAD_TIMEOUT) X(DEAD_SHOWING) \
  X(DEAD_SUCCESS) X(DEAD_FAIL) X(DEAD_AD_DONE) X(GUIDE_AD_READY) X(GUIDE_AD_LOADING) X(GUIDE_ING)                 \
  X(GUIDE_AD_NO_READY) X(GUIDE_YES) X(GUIDE_AD_SHOWING) X(GUIDE_AD_SHOWERR) X(GUIDE_AD_SUCCESS)                   \
  X(GUIDE_AD_TIMEOUT) X(X3Gold_AD_SUCCESS) X(X3Gold_AD_TIMEOUT) X(X3Gold_AD_READY) X(X3Gold_AD_NO_READY)          \
  X(X3Gold_AD_YES) X(X3Gold_AD_SHOW_ERROR) X(X3Gold_AD_DISMISSED) X(X3Gold_AD_RECEIVE) X(X3Gold_AD_SHOWING)       \
  X(X3Gold_AD_DONE) X(X3Gold_AD_LOADING) X(X3Gold_AD_NO) X(X3Gold_AD_LOADING_TIMEOUT) X(X3Gold_AD_TO_FREQUENTLY)  \
  X(X3Gold_AD_CLOSED) X(AGAIN_AD_SUCCESS) X(AGAIN_AD_SHOWERROR) X(AGAIN_AD_NOT_READY) X(AGAIN_ING)

#define SPH_CONSTANTS_PLAYER_BALL_STATUS(X) X(FAIL) X(ROAD) X(FINISH_LINE) X(START_STAIR) X(END_STAIR)

#define SPH_CONSTANTS_E_DEAD_REASON(X) X(KILL) X(WATER) X(SCORE)

#define SPH_CONSTANTS_STORE(X) X(CURRENT_BALL) X(GOLD) X(SHOP_ITEMS)

#define SPH_CONSTANTS_ADS_LOG_TYPE(X) X(HOME_PLAY)

#define SPH_CONSTANTS_EVENT(X)                                                                              \
  X(CLICKED_RETRY_IN_FAIL) X(CLICKED_RETRY_IN_FINISH) X(CLICKED_SKIP_IN_FAIL) X(CLICKED_PLAY_IN_MAIN)       \
  X(CLICKED_NEXT_LEVEL_IN_FINISH) X(CLICKED_SETTING_IN_HEAD) X(CLICKED_HAPTIC_IN_SETTING)                   \
  X(CLICKED_SOUND_IN_SETTING) X(CLICKED_INFO_IN_SETTING) X(CLICKED_REWARD_GOLD_IN_FINISH) X(CLICKED_SHOP_IN_MAIN) \
  X(CLICKED_CLOSE_IN_SHOP) X(CLICKED_UNLOCK_IN_SHOP) X(CLICKED_REWARD_AD_IN_SHOP)

#define SPH_CONSTANTS_AD(X)                                                                                        \
  X(CLICKED_X3GOLD_LOADING) X(CALLBACK_GUIDE_CLOSED) X(CALLBACK_RETRY_IN_FAIL_CLOSED) X(CALLBACK_COMPLETED_OPEN)   \
  X(CALLBACK_COMPLETED_CLOSED) X(CALLBACK_X3GOLD_SUCCESS_CLOSED) X(CALLBACK_X3GOLD_ERROR_CLOSED)                   \
  X(CALLBACK_X3GOLD_LOADING_TIMEOUT) X(CLICKED_DIALOG_CLOSED_IN_FINISH) X(CALLBACK_REWARD_GOLD_IN_SHOP_SUCCESS_CLOSED) \
  X(CALLBACK_REWARD_GOLD_IN_SHOP_ERROR_CLOSED) X(CALLBACK_REWARD_GOLD_IN_SHOP_LOADING_TIMEOUT)                     \
  X(CALLBACK_SKIP_IN_SHOP_SUCCESS_CLOSED) X(CALLBACK_SKIP_IN_SHOP_ERROR_CLOSED)                                    \
  X(CALLBACK_SKIP_IN_SHOP_LOADING_TIMEOUT) X(CALLBACK_START_LOADING_CLOSED) X(CLICKED_SKIP_IN_FAIL_DIALOG)          \
  X(CLICKED_RETRY_IN_FAIL_DIALOG) X(CALLBACK_SKIP_IN_FAIL_DIALOG_SUCCESS_CLOSED)                                   \
  X(CALLBACK_SKIP_IN_FAIL_DIALOG_ERROR_CLOSED) X(CALLBACK_SKIP_IN_FAIL_DIALOG_TIMEOUT_CLOSED)                      \
  X(CALLBACK_RETRY_IN_FAIL_DIALOG_CLOSED) X(CLICKED_SKIP_IN_FAIL_SUCCESS_DIALOG) X(CLICKED_NEXT_IN_FINISH_OLD)     \
  X(CALLBACK_NEXT_IN_FINISH_OLD) X(CLICKED_RETRY_IN_FINISH_OLD) X(CLICKED_REWARD_IN_FINISH_OLD)                    \
  X(CALLBACK_RETRY_IN_FINISH_OLD) X(CALLBACK_X3GOLD_SUCCESS_CLOSED_OLD) X(CALLBACK_X3GOLD_ERROR_CLOSED_OLD)        \
  X(CALLBACK_X3GOLD_LOADING_TIMEOUT_OLD)

#define SPH_CONSTANTS_LOADINGSTART_ENUM(X) X(NO) X(LOADING) X(SHOWING) X(SHOW) X(SHOWERR) X(QUIT)

#define SPH_CONSTANTS_NOTSTARTENUM(X) \
  X(NO) X(WATCH) X(LOADING) X(PLAYING) X(SHOWING) X(RECEIVE) X(RECEIVE_DONE) X(NOT_RECEIVE_DONE) X(CLOSE) X(QUIT) \
  X(QUIT_FAIL)

#define SPH_CONSTANTS_NOTFINISHENUM(X) X(NO) X(LOADING) X(SHOWING) X(SHOW) X(SHOWERR) X(QUIT)

#define SPH_CONSTANTS_RevivalAdEnum(X) X(NO) X(LOADING) X(SHOW) X(FINISH) X(QUIT)

#define SPH_CONSTANTS_MEMBER(name) name,
#define SPH_CONSTANTS_TEXT(name) std::string_view(#name),

class Constants {
 public:
  // Build mode: DEV writes development logging and uses the ad network's test
  // units; PROD (the shipped mode) is silent and uses the real units.
  enum class DEBUG_MODE : int32_t { DEV = 0, PROD = 1 };

  // Set to PROD when the program starts; a development build may switch it.
  static inline DEBUG_MODE MODE = DEBUG_MODE::PROD;

  // The mode the package was built for; always PROD and read by nothing.
  struct ENV {
    static constexpr DEBUG_MODE ENV_MODE = DEBUG_MODE::PROD;
  };

  // Which overlay of a mode controller is open.
  enum class E_UI : int32_t { SPH_CONSTANTS_E_UI(SPH_CONSTANTS_MEMBER) };
  // Step of an ad-gated flow; the runner polls it every frame.
  enum class E_GAMESTATUS : int32_t { SPH_CONSTANTS_E_GAMESTATUS(SPH_CONSTANTS_MEMBER) };
  // Where the follow-mode ball is on its course.
  enum class PLAYER_BALL_STATUS : int32_t { SPH_CONSTANTS_PLAYER_BALL_STATUS(SPH_CONSTANTS_MEMBER) };
  // Why a second-mode run failed.
  enum class E_DEAD_REASON : int32_t { SPH_CONSTANTS_E_DEAD_REASON(SPH_CONSTANTS_MEMBER) };
  // Member names are settings keys ("CURRENT_BALL", "GOLD", "SHOP_ITEMS").
  enum class STORE : int32_t { SPH_CONSTANTS_STORE(SPH_CONSTANTS_MEMBER) };
  enum class ADS_LOG_TYPE : int32_t { SPH_CONSTANTS_ADS_LOG_TYPE(SPH_CONSTANTS_MEMBER) };
  // Member names are the bus events of user-interface taps.
  enum class EVENT : int32_t { SPH_CONSTANTS_EVENT(SPH_CONSTANTS_MEMBER) };
  // Member names are the bus events of ad outcomes and dialog steps.
  enum class AD : int32_t { SPH_CONSTANTS_AD(SPH_CONSTANTS_MEMBER) };

  // Message keys and the guide's settings key.
  struct COMMON {
    static constexpr std::string_view GUIDE = "guide";
    static constexpr std::string_view REWARD_X3_GOLD = "reward_x3_gold";
    static constexpr std::string_view REWARD_MULTIPLE = "reward_multiple";
    static constexpr std::string_view REWARD_TIMEOUT = "reward_timeout";
    static constexpr std::string_view FINISH_GOLD = "finish_gold";
    // Reason text of a fall into water.
    static constexpr std::string_view WATER = "water";
  };
};

enum class LOADINGSTART_ENUM : int32_t { SPH_CONSTANTS_LOADINGSTART_ENUM(SPH_CONSTANTS_MEMBER) };
enum class NOTSTARTENUM : int32_t { SPH_CONSTANTS_NOTSTARTENUM(SPH_CONSTANTS_MEMBER) };
enum class NOTFINISHENUM : int32_t { SPH_CONSTANTS_NOTFINISHENUM(SPH_CONSTANTS_MEMBER) };
enum class RevivalAdEnum : int32_t { SPH_CONSTANTS_RevivalAdEnum(SPH_CONSTANTS_MEMBER) };

// Gold per ball value as once planned; 2048 pays 120, not 110. The gold
// actually paid per ball is the player's own table.
enum class E_GOLD : int32_t {
  BALL_2 = 10,
  BALL_4 = 20,
  BALL_8 = 30,
  BALL_16 = 40,
  BALL_32 = 50,
  BALL_64 = 60,
  BALL_128 = 70,
  BALL_256 = 80,
  BALL_512 = 90,
  BALL_1024 = 100,
  BALL_2048 = 120,
};

enum class StarLevel : int32_t {
  Ball_2 = 2,
  Ball_4 = 4,
  Ball_8 = 8,
  Ball_16 = 16,
  Ball_32 = 32,
  Ball_64 = 64,
  Ball_128 = 128,
  Ball_256 = 256,
  Ball_512 = 512,
  Ball_1024 = 1024,
  Ball_2048 = 2048,
};

namespace constants_detail {

template <class E, size_t N>
constexpr std::string_view NameOf(E value, const std::array<std::string_view, N>& names) {
  const auto i = static_cast<int32_t>(value);
  return i >= 0 && static_cast<size_t>(i) < N ? names[static_cast<size_t>(i)] : std::string_view{};
}

template <class E, size_t N>
constexpr std::optional<E> ValueOf(std::string_view name, const std::array<std::string_view, N>& names) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

#define SPH_CONSTANTS_NAMES(list) std::array{list(SPH_CONSTANTS_TEXT)}
inline constexpr auto E_UI_NAMES = SPH_CONSTANTS_NAMES(SPH_CONSTANTS_E_UI);
inline constexpr auto E_GAMESTATUS_NAMES = SPH_CONSTANTS_NAMES(SPH_CONSTANTS_E_GAMESTATUS);
inline constexpr auto PLAYER_BALL_STATUS_NAMES = SPH_CONSTANTS_NAMES(SPH_CONSTANTS_PLAYER_BALL_STATUS);
inline constexpr auto E_DEAD_REASON_NAMES = SPH_CONSTANTS_NAMES(SPH_CONSTANTS_E_DEAD_REASON);
inline constexpr auto STORE_NAMES = SPH_CONSTANTS_NAMES(SPH_CONSTANTS_STORE);
inline constexpr auto ADS_LOG_TYPE_NAMES = SPH_CONSTANTS_NAMES(SPH_CONSTANTS_ADS_LOG_TYPE);
inline constexpr auto EVENT_NAMES = SPH_CONSTANTS_NAMES(SPH_CONSTANTS_EVENT);
inline constexpr auto AD_NAMES = SPH_CONSTANTS_NAMES(SPH_CONSTANTS_AD);
inline constexpr auto LOADINGSTART_ENUM_NAMES = SPH_CONSTANTS_NAMES(SPH_CONSTANTS_LOADINGSTART_ENUM);
inline constexpr auto NOTSTARTENUM_NAMES = SPH_CONSTANTS_NAMES(SPH_CONSTANTS_NOTSTARTENUM);
inline constexpr auto NOTFINISHENUM_NAMES = SPH_CONSTANTS_NAMES(SPH_CONSTANTS_NOTFINISHENUM);
inline constexpr auto RevivalAdEnum_NAMES = SPH_CONSTANTS_NAMES(SPH_CONSTANTS_RevivalAdEnum);
#undef SPH_CONSTANTS_NAMES

}  // namespace constants_detail

// Member name as text; empty for a value that names no member.
constexpr std::string_view ToString(Constants::E_UI v) { return constants_detail::NameOf(v, constants_detail::E_UI_NAMES); }
constexpr std::string_view ToString(Constants::E_GAMESTATUS v) {
  return constants_detail::NameOf(v, constants_detail::E_GAMESTATUS_NAMES);
}
constexpr std::string_view ToString(Constants::PLAYER_BALL_STATUS v) {
  return constants_detail::NameOf(v, constants_detail::PLAYER_BALL_STATUS_NAMES);
}
constexpr std::string_view ToString(Constants::E_DEAD_REASON v) {
  return constants_detail::NameOf(v, constants_detail::E_DEAD_REASON_NAMES);
}
constexpr std::string_view ToString(Constants::STORE v) { return constants_detail::NameOf(v, constants_detail::STORE_NAMES); }
constexpr std::string_view ToString(Constants::ADS_LOG_TYPE v) {
  return constants_detail::NameOf(v, constants_detail::ADS_LOG_TYPE_NAMES);
}
constexpr std::string_view ToString(Constants::EVENT v) { return constants_detail::NameOf(v, constants_detail::EVENT_NAMES); }
constexpr std::string_view ToString(Constants::AD v) { return constants_detail::NameOf(v, constants_detail::AD_NAMES); }
constexpr std::string_view ToString(LOADINGSTART_ENUM v) {
  return constants_detail::NameOf(v, constants_detail::LOADINGSTART_ENUM_NAMES);
}
constexpr std::string_view ToString(NOTSTARTENUM v) { return constants_detail::NameOf(v, constants_detail::NOTSTARTENUM_NAMES); }
constexpr std::string_view ToString(NOTFINISHENUM v) {
  return constants_detail::NameOf(v, constants_detail::NOTFINISHENUM_NAMES);
}
constexpr std::string_view ToString(RevivalAdEnum v) {
  return constants_detail::NameOf(v, constants_detail::RevivalAdEnum_NAMES);
}

// Member from its exact name (case-sensitive); nullopt for any other text.
constexpr std::optional<Constants::EVENT> EventFromName(std::string_view name) {
  return constants_detail::ValueOf<Constants::EVENT>(name, constants_detail::EVENT_NAMES);
}
constexpr std::optional<Constants::AD> AdFromName(std::string_view name) {
  return constants_detail::ValueOf<Constants::AD>(name, constants_detail::AD_NAMES);
}
constexpr std::optional<Constants::STORE> StoreFromName(std::string_view name) {
  return constants_detail::ValueOf<Constants::STORE>(name, constants_detail::STORE_NAMES);
}
constexpr std::optional<Constants::E_GAMESTATUS> GameStatusFromName(std::string_view name) {
  return constants_detail::ValueOf<Constants::E_GAMESTATUS>(name, constants_detail::E_GAMESTATUS_NAMES);
}

#undef SPH_CONSTANTS_MEMBER
#undef SPH_CONSTANTS_TEXT
#undef SPH_CONSTANTS_E_UI
#undef SPH_CONSTANTS_E_GAMESTATUS
#undef SPH_CONSTANTS_PLAYER_BALL_STATUS
#undef SPH_CONSTANTS_E_DEAD_REASON
#undef SPH_CONSTANTS_STORE
#undef SPH_CONSTANTS_ADS_LOG_TYPE
#undef SPH_CONSTANTS_EVENT
#undef SPH_CONSTANTS_AD
#undef SPH_CONSTANTS_LOADINGSTART_ENUM
#undef SPH_CONSTANTS_NOTSTARTENUM
#undef SPH_CONSTANTS_NOTFINISHENUM
#undef SPH_CONSTANTS_RevivalAdEnum
