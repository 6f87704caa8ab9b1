#pragma once
// Every key the game keeps in the settings store. Values are 32-bit integers
// unless marked text; the default is what readers pass when the key is absent.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Constants.h"

struct PrefKeys {
  // integer, default 1: the player's level; level 1 is the follow scene.
  static constexpr std::string_view LEVEL = "LEVEL";
  // integer, default 0: runner course index; 0..7 built-in, 8+ map resource.
  static constexpr std::string_view PATHCREATORID = "PATHCREATORID";
  // integer 0/1: sound effects and music on.
  static constexpr std::string_view IS_AUDIO_OPEN = "isAudioOpen";
  // integer 0/1, default 0: vibration on.
  static constexpr std::string_view VIBRATE = "vibrate";
  // integer, default 0: 1 once the guide has been shown.
  static constexpr std::string_view GUIDE = Constants::COMMON::GUIDE;
  // integer, default 0: stars given in the rate-us popup; > 0 means rated.
  static constexpr std::string_view RATE = "rate";
  // integer, default 0: selected road texture.
  static constexpr std::string_view ROAD_INDEX = "road_index";
  // integer, default 0: selected scene style (0 water, 1 moving buildings).
  static constexpr std::string_view SCENESTYLE_INDEX = "scenestyle_index";
  // integer, default 0: the gold balance.
  static constexpr std::string_view GOLD = ToString(Constants::STORE::GOLD);
  // integer, default 0: selected ball skin.
  static constexpr std::string_view CURRENT_BALL = ToString(Constants::STORE::CURRENT_BALL);
  // text, default "": comma-separated indexes of unlocked ball skins.
  static constexpr std::string_view SHOP_ITEMS = ToString(Constants::STORE::SHOP_ITEMS);
  // integer, default 0: count of play-time reports sent.
  static constexpr std::string_view PLAY_TIME = "play_time";
  // integer, no default: set to 5 (LOADINGSTART_ENUM::QUIT) once the start-loading ad ran.
  static constexpr std::string_view LOADING_START = "loading_start";
  // text, default "": read and ignored by the gift component.
  static constexpr std::string_view GIFT = "GIFT";

  // Skin-shop tabs: tab 1 holds road textures, tab 2 scene styles.
  static constexpr int32_t SHOP_TAB_ROAD = 1;
  static constexpr int32_t SHOP_TAB_SCENE_STYLE = 2;

  // text, default "": comma-separated unlocked items of shop tab n ("shop_1").
  static std::string ShopKey(int32_t tab) { return "shop_" + std::to_string(tab); }
  // integer, default 0: selected item of shop tab n ("shop_1_cur").
  static std::string ShopCurKey(int32_t tab) { return ShopKey(tab) + "_cur"; }
};

static_assert(PrefKeys::GOLD == "GOLD" && PrefKeys::CURRENT_BALL == "CURRENT_BALL" && PrefKeys::SHOP_ITEMS == "SHOP_ITEMS");
