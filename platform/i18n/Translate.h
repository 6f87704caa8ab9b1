#pragma once
// The one lookup every text a player sees goes through. The game keeps its
// texts in English — they are the catalogue's message ids, so scripts, logs,
// analytics and game logic read the same words in every language — and the
// translation happens where a text is shown or measured: the interface walk,
// the layout, the toast and the ad overlay ask Shown()/Tr() for the player's
// language. Without an active catalogue (English) every call returns its id.
//
// Marks for the template extractor (scripts/extract-messages): N_("…") marks
// a literal that is looked up later; Tr, TrN and the Message constructors
// are keywords too, as are the interface builders' text arguments.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/i18n/MoCatalog.h"

// A literal that is a message id; looked up where it is shown.
constexpr const char* N_(const char* id) { return id; }

namespace sph {

// The catalogue every lookup uses; nullptr for English. `language` is its code ("de", "pt_BR").
void SetActiveCatalog(std::shared_ptr<const MoCatalog> catalog, std::string language);
const MoCatalog* ActiveCatalog();
// The code of the active language, "en" without a catalogue.
const std::string& ActiveLanguage();

// The translation of `id`, or `id` itself.
std::string_view Tr(std::string_view id);
// The form of (`singular`, `plural`) for count n: the catalogue's, or English's.
std::string_view TrN(std::string_view singular, std::string_view plural, uint64_t n);
// `text` with each "{N}" replaced by args[N]; a placeholder without an argument stays as written.
std::string Fill(std::string_view text, const std::vector<std::string>& args);

// A text composed from parts: a template id with {0} … placeholders, an
// optional plural id chosen by `count`, and the parts to fill in.
struct Message {
  std::string id;
  std::string plural;  // empty: the text counts nothing
  uint64_t count = 0;
  std::vector<std::string> args;

  Message() = default;
  Message(std::string templ, std::vector<std::string> parts) : id(std::move(templ)), args(std::move(parts)) {}
  static Message Plural(std::string singular, std::string pluralId, uint64_t n, std::vector<std::string> parts) {
    Message m(std::move(singular), std::move(parts));
    m.plural = std::move(pluralId);
    m.count = n;
    return m;
  }

  // The text in English, as the game logic and scripts read it.
  std::string English() const;
  // The text in the active language.
  std::string Shown() const;
};

}  // namespace sph
