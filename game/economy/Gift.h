#pragma once
// A gift record, and the gift component, which reads the stored "GIFT" text
// the first time it becomes active and does nothing with it.
#include <string>

#include "platform/Component.h"

struct GiftInfo {
  std::string id;
  int rate = 0;
};

class Gift : public sph::Component {
 public:
  void OnEnable() override;

 private:
  bool read_ = false;
};
