/*
 * Hooks both buttons up again on each enable; a tap does nothing here beyond emitting its event.
 */
#include "follow/PageFail.h"

#include "core/EventManager.h"
#include "screens/UIUtil.h"

void PageFail::OnEnable() {
  UIUtil::AttachListener(btnRetry.Get(), [] { EventManager::Emit(Constants::EVENT::CLICKED_RETRY_IN_FAIL); });
  UIUtil::AttachListener(btnSkip.Get(), [] { EventManager::Emit(Constants::EVENT::CLICKED_SKIP_IN_FAIL); });
}
