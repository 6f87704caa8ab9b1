/*
 * Connects the home page to the event bus and refreshes the level label on every enable. The store
 * button is hidden once in Awake but still gets its listener, so showing it is enough.
 */
#include "follow/PageMain.h"

#include <string>

#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/ui/Text.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

void PageMain::Awake() { UIUtil::Hide(btnShop.Get()); }

void PageMain::OnEnable() {
  UIUtil::AttachListener(gameObject(), [] { EventManager::Emit(Constants::EVENT::CLICKED_PLAY_IN_MAIN); });
  UIUtil::AttachListener(btnShop.Get(), [] { EventManager::Emit(Constants::EVENT::CLICKED_SHOP_IN_MAIN); });
  // Level 1 is shown until one has been stored.
  if (levelTxt) levelTxt->SetMessage(sph::Message(N_("Level {0}"), {std::to_string(sph::Prefs::GetInt(PrefKeys::LEVEL, 1))}));
}
