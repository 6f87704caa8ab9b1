/*
 * Keeps one process-wide catalogue with its language code and turns English ids into the text to
 * show. Tr and TrN ask that catalogue first and fall back to the words they were given; a Message
 * picks one of the two and hands the result to Fill for its placeholders.
 */
#include "platform/i18n/Translate.h"

#include <cctype>

namespace sph {
namespace {

struct Active {
  std::shared_ptr<const MoCatalog> catalog;
  std::string language = "en";
};

Active& State() {
  static Active a;
  return a;
}

}  // namespace

void SetActiveCatalog(std::shared_ptr<const MoCatalog> catalog, std::string language) {
  State().catalog = std::move(catalog);
  // Tests the stored pointer, because `catalog` has been moved from by now; a null catalogue
  // resets the code to "en" whatever was passed.
  State().language = State().catalog ? std::move(language) : std::string("en");
}

const MoCatalog* ActiveCatalog() { return State().catalog.get(); }
const std::string& ActiveLanguage() { return State().language; }

std::string_view Tr(std::string_view id) {
  const MoCatalog* c = ActiveCatalog();
  // Gettext catalogues keep their header under the empty id, so it must not be looked up.
  if (!c || id.empty()) return id;
  const std::string* t = c->Find(id);
  return t ? std::string_view(*t) : id;
}

std::string_view TrN(std::string_view singular, std::string_view plural, uint64_t n) {
  if (const MoCatalog* c = ActiveCatalog())
    if (const std::string* t = c->FindPlural(singular, n)) return *t;
  return n == 1 ? singular : plural;
}

std::string Fill(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      size_t j = i + 1;
      size_t v = 0;
      // Reads two digits at most: "{12}" gives v = 12, while "{123}" stops at the 3, finds no
      // brace and is copied as written.
      while (j < text.size() && j - i <= 2 && std::isdigit(static_cast<unsigned char>(text[j])))
        v = v * 10 + static_cast<size_t>(text[j++] - '0');
      if (j > i + 1 && j < text.size() && text[j] == '}' && v < args.size()) {
        out += args[v];
        i = j;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string Message::English() const {
  return Fill(plural.empty() ? std::string_view(id) : (count == 1 ? std::string_view(id) : std::string_view(plural)), args);
}

std::string Message::Shown() const {
  return Fill(plural.empty() ? Tr(id) : TrN(id, plural, count), args);
}

}  // namespace sph
