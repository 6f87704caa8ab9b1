/*
 * Decides whether native calls are made, and builds the Android ad value over the bridge; the
 * builder does not consult that check, so its callers must.
 */
#include "ads/AndroidClasses.h"

#include <cstdint>
#include <string>

#include "core/Constants.h"

bool AndroidClasses::NativeHooksActive() {
  return sph::NativeBridge::Platform() == sph::RuntimePlatform::ANDROID &&
         Constants::MODE == Constants::DEBUG_MODE::PROD;
}

sph::NativeValue AndroidClasses::NewAdValue(const sph::AdValue& value) {
  const sph::NativeHandle cls = sph::NativeBridge::FindClass(AD_VALUE_CLASS);
  return sph::NativeBridge::CallStatic(
      cls, AD_VALUE_FACTORY,
      {static_cast<int32_t>(value.precision), std::string(CURRENCY), static_cast<int64_t>(value.valueMicros)});
}
