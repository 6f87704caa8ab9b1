/*
 * Steps the dots each frame and rewrites the label only when LoadingDots::Advance returns true and
 * a label was found.
 */
#include "screens/PopupLoading.h"

#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "screens/LoadingDots.h"

void PopupLoading::Awake() {
  Instance = this;
  txt = LoadingDots::FindLabel(gameObject());
  current = 0;
}

void PopupLoading::Update() {
  if (LoadingDots::Advance(sph::Time::deltaTime(), step, current, limitMax) && txt)
    txt->text = LoadingDots::counterDot(current);
}
