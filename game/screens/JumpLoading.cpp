/*
 * Counts dots frame by frame and rewrites the label only when a step completes, so with limitMax
 * at 3 the count runs 0, 1, 2, 3, 0.
 */
#include "screens/JumpLoading.h"

#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "screens/LoadingDots.h"
#include "platform/i18n/Translate.h"

void JumpLoading::OnEnable() { current = 0; }

void JumpLoading::Update() {
  if (!LoadingDots::Advance(sph::Time::deltaTime(), step, current, limitMax) || !txt) return;
  if (current == 0) txt->text = N_("Loading");
  else txt->SetMessage(sph::Message(N_("Loading {0}"), {LoadingDots::counterDot(current)}));
}
