#include "screens/JumpLoading.h"

#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "screens/LoadingDots.h"

void JumpLoading::OnEnable() { current = 0; }

void JumpLoading::Update() {
  if (!LoadingDots::Advance(sph::Time::deltaTime(), step, current, limitMax) || !txt) return;
  txt->text = current == 0 ? std::string("Loading") : "Loading " + LoadingDots::counterDot(current);
}
