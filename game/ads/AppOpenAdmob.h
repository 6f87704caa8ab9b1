#pragma once
// The app-open ad of the ad client AdMob. It loads the production unit, or
// the network's test unit in the DEV build mode; on production Android builds
// it forwards its paid events to the native revenue helper; and every pause
// and resume marks the guide as seen ("guide" = 1) before reading it.
#include <memory>

#include "ads/AppOpenAdController.h"

class AppOpenAdmob final : public AppOpenAdController {
 public:
  static inline std::shared_ptr<AppOpenAdmob> instance;
  // Created on first use.
  static AppOpenAdmob& Instance();
  // Ends the controller as the end of the app would (a fresh start follows).
  static void DropInstance();

 private:
  AppOpenAdmob(std::string productionUnitId, std::string testUnitId);
  void initADID() override;
  const char* placement() const override { return "app_open"; }
  void OnPaidEvent(const sph::AdValue& value) override;
  bool writesGuide() const override { return true; }
};
