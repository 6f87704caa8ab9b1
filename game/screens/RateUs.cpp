/*
 * Turns a slider value into a number of stars and acts on it when the player submits. ShowPanel
 * stores the callbacks and connects the slider, OnSliderChanged keeps the choice in `maxStar`, and
 * Submit or Closed ends the panel. LateUpdate checks the set-up and copies the texts and icon to
 * their widgets.
 */
#include "screens/RateUs.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

#ifndef SPHAERA_PACKAGE_ID
#define SPHAERA_PACKAGE_ID "com.sphaera.game"
#endif

std::string RateUs::packageId = SPHAERA_PACKAGE_ID;

std::string RateUs::StoreUrl() { return std::string(STORE_URL_PREFIX) + packageId; }

void RateUs::Awake() {
  Instance = this;
  targetUrl = StoreUrl();
}

void RateUs::ShowPanel(std::function<void()> closedEvent, std::function<void()> openEvent) {
  if (isClosed) return;
  closedEventCallback = std::move(closedEvent);
  openEventCallback = std::move(openEvent);
  slider = gameObject()->GetComponentInChildren<sph::Slider>(true);
  // The callbacks are already stored, so Submit and Closed still report to the caller when no
  // slider is found.
  if (!slider) return;
  sph::Ref<RateUs> self(this);
  slider->onValueChanged.AddListener([self](float v) {
    if (self) self->OnSliderChanged(v);
  });
}

void RateUs::OnSliderChanged(float value) {
  if (!slider) return;
  sph::Transform* s = slider->transform();
  if (s->ChildCount() < 1) return;
  sph::Transform* stars = s->GetChild(0);
  const int count = std::min(STAR_COUNT, stars->ChildCount());
  const float percent = 100.0f * value;
  if (percent < 5.0f) {
    for (int i = 0; i < count; ++i) UIUtil::Hide(stars->GetChild(i)->gameObject());
    return;
  }
  // Each 20 percent adds a star: 0.5 gives 50 / 20 = 2.5, cut to 2, plus 1, so 3 stars. A full
  // slider gives 6, which the loop's bound holds to the stars that exist.
  const int shown = static_cast<int>(percent / 20.0f) + 1;
  for (int i = 0; i < count; ++i) {
    sph::GameObject* star = stars->GetChild(i)->gameObject();
    UIUtil::Hide(star);
    if (i < shown) {
      UIUtil::Show(star);
      // The last write wins, so this ends as the number of the highest star shown.
      maxStar = i + 1;
    }
  }
}

void RateUs::Submit() {
  UIUtil::Hide(gameObject());
  if (maxStar == STAR_COUNT) UIUtil::OpenURL(targetUrl);
  if (auto cb = openEventCallback) cb();
}

void RateUs::Closed() {
  if (auto cb = closedEventCallback) cb();
  UIUtil::Hide(gameObject());
}

void RateUs::LateUpdate() {
  if (!isClosed) {
    // A shorter or empty address is cut without an error and simply compares unequal, so it is
    // reported too.
    if (std::string_view(targetUrl).substr(0, 6) != "market")
      sph::Toast::Show(N_("评价组件检测：异常，配置跳转必须设置为Android协议"));
    if (!closedEventCallback) sph::Toast::Show(N_("评价组件检测：异常，关闭评价回调事件没有被设置"));
    if (!openEventCallback) sph::Toast::Show(N_("评价组件检测：异常，打开评价回调事件没有被设置"));
  }
  if (tipTxt) tipTxt->text = tip;
  if (contentTxt) contentTxt->text = content;
  if (iconImage) iconImage->sprite = icon;
}
