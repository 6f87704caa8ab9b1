#pragma once
// The Android-side classes the ad client reaches through the native bridge on
// production Android builds: the engine's player activity, the app's two
// native helpers (utility and revenue) and the ad SDK's Android ad-value
// class. What is called on them, and in which order, lives with the ad client
// (AdMob); this file only names them and builds the ad value.
#include <string_view>

#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/NativeBridge.h"

class AndroidClasses {
 public:
  // The engine's Android player class and its class-wide current activity.
  static constexpr std::string_view PLAYER_CLASS = "org.sphaera.player.PlayerActivity";
  static constexpr std::string_view CURRENT_ACTIVITY = "currentActivity";
  // The app's native utility helper: mTest(text, context), init(context).
  static constexpr std::string_view UTIL_HELPER_CLASS = "org.sphaera.app.UtilHelper";
  static constexpr std::string_view UTIL_TEST_TEXT = "sphaera";
  // The app's native revenue helper: init(context, versionCode), myEvent(unitId, adValue).
  static constexpr std::string_view CMSB_HELPER_CLASS = "org.sphaera.app.CmsbHelper";
  // The ad SDK's Android-side ad value and its class-wide factory
  // (precision code, currency code, value in micros).
  static constexpr std::string_view AD_VALUE_CLASS = "org.sphaera.ads.AdValue";
  static constexpr std::string_view AD_VALUE_FACTORY = "getAdValue";
  static constexpr std::string_view CURRENCY = "USD";

  // Whether native calls are made at all: only on Android, and only in the PROD build mode.
  static bool NativeHooksActive();
  // The Android-side ad value of a paid event, built through the SDK's factory
  // from the precision code (32-bit), "USD" and the value in micros (64-bit).
  static sph::NativeValue NewAdValue(const sph::AdValue& value);
};
