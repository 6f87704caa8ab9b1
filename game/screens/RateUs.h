#pragma once
// The star-rating panel: a slider picks one to five stars; submitting five
// stars opens the app's store page; either way out calls the caller's
// callback (closed without rating, or rating submitted). While shown it
// checks its configuration on every drawing pass and toasts what is wrong.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class Image;
class Slider;
class Text;
}  // namespace sph

class RateUs : public sph::Component {
 public:
  static constexpr int STAR_COUNT = 5;
  static constexpr const char* STORE_URL_PREFIX = "market://details?id=";

  // The app's package identifier, a setting of the build (SPHAERA_PACKAGE_ID).
  static std::string packageId;
  // The store page of the app: STORE_URL_PREFIX followed by the package id.
  static std::string StoreUrl();

  static inline sph::Ref<RateUs> Instance;

  sph::Ref<sph::Slider> slider;  // found among the panel's children by ShowPanel
  bool isClosed = false;         // the panel is switched off
  std::string icon;              // sprite of the panel's icon
  std::string tip;
  std::string content;
  sph::Ref<sph::Image> iconImage;
  sph::Ref<sph::Text> tipTxt;
  sph::Ref<sph::Text> contentTxt;
  int maxStar = 0;  // stars chosen
  std::string targetUrl;
  std::function<void()> closedEventCallback;
  std::function<void()> openEventCallback;

  void Awake() override;
  void LateUpdate() override;

  // Stores both callbacks and listens to the slider (nothing when isClosed).
  void ShowPanel(std::function<void()> closedEvent, std::function<void()> openEvent);
  // The slider moved to `value` (0 … 1).
  void OnSliderChanged(float value);
  void Submit();
  void Closed();
};
