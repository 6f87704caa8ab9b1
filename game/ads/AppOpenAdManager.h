#pragma once
// The app-open ad of the ad client AdmobManager. It always loads the ad
// network's test unit, ignores paid events and leaves the "guide" key alone,
// so it shows nothing until the guide has been seen. The runner controller
// reads checkLastShowTime() to hold back the rate-us prompt right after an ad.
#include <memory>

#include "ads/AppOpenAdController.h"

class AppOpenAdManager final : public AppOpenAdController {
 public:
  static inline std::shared_ptr<AppOpenAdManager> instance;
  // Created on first use.
  static AppOpenAdManager& Instance();
  // Ends the controller as the end of the app would (a fresh start follows).
  static void DropInstance();

 private:
  AppOpenAdManager(std::string productionUnitId, std::string testUnitId);
  void initADID() override;
  const char* placement() const override { return "policy_app_open"; }
};
