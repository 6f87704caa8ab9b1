/*
 * Builds the controller from the AdUnits table on the first Instance() call and hands the same
 * object back until DropInstance(), after which the next call reads the units again.
 */
#include "ads/AppOpenAdManager.h"

#include <utility>

#include "ads/AdUnits.h"
#include "platform/Log.h"

AppOpenAdManager::AppOpenAdManager(std::string productionUnitId, std::string testUnitId)
    : AppOpenAdController(std::move(productionUnitId), std::move(testUnitId)) {}

AppOpenAdManager& AppOpenAdManager::Instance() {
  if (!instance) {
    const AdUnits units = AdUnits::Load();
    instance.reset(new AppOpenAdManager(units.Production("app_open"), units.Test(sph::AdFormat::APP_OPEN)));
  }
  return *instance;
}

void AppOpenAdManager::DropInstance() { instance.reset(); }

void AppOpenAdManager::initADID() {
  AD_UNIT_ID = testUnitId_;
  sph::Log::Info("开屏：" + AD_UNIT_ID);
}
