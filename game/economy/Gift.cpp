/*
 * Touches one setting on first enable; read_ makes later enables return at once.
 */
#include "economy/Gift.h"

#include "core/PrefKeys.h"
#include "platform/Prefs.h"

void Gift::OnEnable() {
  if (read_) return;
  read_ = true;
  (void)sph::Prefs::GetString(PrefKeys::GIFT, "");
}
