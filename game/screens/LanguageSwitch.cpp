/*
 * Keeps the label in line with the stored language choice: Tap stores the next choice first,
 * because ShowChoice reads it back from storage.
 */
#include "screens/LanguageSwitch.h"

#include <algorithm>
#include <cctype>

#include "platform/i18n/Catalogs.h"
#include "platform/i18n/PlayerLanguage.h"
#include "platform/i18n/Translate.h"
#include "platform/ui/Text.h"

void LanguageSwitch::Start() { ShowChoice(); }

void LanguageSwitch::Tap() {
  sph::PlayerLanguage::Choose(sph::PlayerLanguage::Next());
  ShowChoice();
}

void LanguageSwitch::ShowChoice() {
  sph::Text* t = label.Get();
  if (!t) return;
  const std::string choice = sph::PlayerLanguage::Stored();
  if (choice == sph::SYSTEM_LANGUAGE) {
    t->text = compact ? N_("AUTO") : N_("System");
    return;
  }
  if (!compact) {
    t->text = sph::PlayerLanguage::NameOf(choice);
    return;
  }
  // Keeps what precedes the first underscore, so "pt_BR" gives "PT". Without one, find returns
  // npos and substr keeps the whole code: "de" gives "DE".
  std::string code = choice.substr(0, choice.find('_'));
  // The unsigned char parameter matters, since toupper is undefined for negative char values.
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
  t->text = code;
}
