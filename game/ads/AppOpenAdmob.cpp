/*
 * Creates the controller from the AdUnits table on first use, and passes each paid event on to
 * AdMob together with the unit id in use.
 */
#include "ads/AppOpenAdmob.h"

#include <utility>

#include "ads/AdMob.h"
#include "ads/AdUnits.h"
#include "core/Constants.h"
#include "platform/Log.h"

AppOpenAdmob::AppOpenAdmob(std::string productionUnitId, std::string testUnitId)
    : AppOpenAdController(std::move(productionUnitId), std::move(testUnitId)) {}

AppOpenAdmob& AppOpenAdmob::Instance() {
  if (!instance) {
    const AdUnits units = AdUnits::Load();
    instance.reset(new AppOpenAdmob(units.Production("app_open"), units.Test(sph::AdFormat::APP_OPEN)));
  }
  return *instance;
}

void AppOpenAdmob::DropInstance() { instance.reset(); }

void AppOpenAdmob::initADID() {
  // In other modes AD_UNIT_ID is left as it stands, so the value set earlier is the one logged.
  if (Constants::MODE == Constants::DEBUG_MODE::DEV) AD_UNIT_ID = testUnitId_;
  sph::Log::Info("开屏：" + AD_UNIT_ID);
}

void AppOpenAdmob::OnPaidEvent(const sph::AdValue& value) { AdMob::callCmsbHelperInvoke(AD_UNIT_ID, value); }
