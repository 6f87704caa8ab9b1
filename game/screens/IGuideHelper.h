#pragma once
// What a guide screen offers the page view it drives: its button's label and
// visibility.
#include <string_view>

class IGuideHelper {
 public:
  virtual ~IGuideHelper() = default;
  virtual void setButtonText(std::string_view txt) = 0;
  virtual void setButtonHide() = 0;
  virtual void setButtonShow() = 0;
};
