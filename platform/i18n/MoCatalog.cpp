/*
 * Reads a binary message catalogue into two maps, one for single texts and one for plural entries
 * keyed by their singular id. Parse checks the header and table bounds first, then walks the
 * entries: the one with the empty id supplies the charset and the plural rule, the others are
 * compared with their ids and copied. Damage to the file refuses it whole, while a bad translation
 * only loses its own entry. Find and FindPlural then look up the finished maps, and FindPlural
 * asks the rule which form fits the count.
 */
#include "platform/i18n/MoCatalog.h"

#include <algorithm>
#include <cctype>

namespace sph {
namespace {

// Reverses the four bytes: 0x11223344 becomes 0x44332211.
uint32_t Swap(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

class Reader {
 public:
  Reader(std::string_view bytes, bool swapped) : b_(bytes), swapped_(swapped) {}
  bool Word(size_t at, uint32_t& out) const {
    // The position is compared first because the subtraction is unsigned and would wrap to a huge
    // number for a position past the end.
    if (at > b_.size() || b_.size() - at < 4) return false;
    uint32_t v;
    // Copied byte by byte, since a position in the file need not be aligned for a 32-bit read.
    std::copy_n(b_.data() + at, 4, reinterpret_cast<char*>(&v));
    out = swapped_ ? Swap(v) : v;
    return true;
  }
  // The string of the table entry at `entry` (length, offset): it must lie in
  // the file and be followed by its NUL.
  bool String(size_t entry, std::string_view& out) const {
    uint32_t len = 0, off = 0;
    if (!Word(entry, len) || !Word(entry + 4, off)) return false;
    // There must be room for the text and its NUL, hence <= and not <. In a file of 100 bytes a
    // text at 90 may be 9 long, with its NUL at 99; a length of 10 is refused.
    if (off > b_.size() || b_.size() - off <= len || b_[off + len] != '\0') return false;
    out = b_.substr(off, len);
    return true;
  }

 private:
  std::string_view b_;
  bool swapped_;
};

// Gives one part more than there are NULs, so an empty text yields one empty part. Parse relies on
// this when it takes front() and back() without a check.
std::vector<std::string_view> SplitNul(std::string_view s) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t nul = s.find('\0', start);
    parts.push_back(s.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
    if (nul == std::string_view::npos) return parts;
    start = nul + 1;
  }
}

// The value of `Key:` in the catalogue's header (one "Key: value" a line).
std::optional<std::string_view> HeaderField(std::string_view header, std::string_view key) {
  for (size_t start = 0; start < header.size();) {
    size_t end = header.find('\n', start);
    if (end == std::string_view::npos) end = header.size();
    std::string_view line = header.substr(start, end - start);
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ':') {
      line.remove_prefix(key.size() + 1);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      return line;
    }
    start = end + 1;
  }
  return std::nullopt;
}

bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length: 0xC3 starts with the bits 110, so "é" (0xC3 0xA9) takes two
    // bytes. A continuation byte in the lead position gives 0 and is refused.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += len;
  }
  return true;
}

}  // namespace

// Sorted and unique so that two texts compare equal whatever the order or repetition: "{1} of {0}"
// and "{0}: {1}, {1}" both give 0, 1, and a translation may move its numbers about.
std::vector<int> Placeholders(std::string_view text) {
  std::vector<int> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    size_t j = i + 1;
    int v = 0;
    // Reads two digits at most, so "{12}" gives 12, while "{123}" stops before the 3, finds no
    // closing brace there and does not count as a placeholder.
    while (j < text.size() && j - i <= 2 && std::isdigit(static_cast<unsigned char>(text[j])))
      v = v * 10 + (text[j++] - '0');
    if (j > i + 1 && j < text.size() && text[j] == '}') out.push_back(v);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::optional<MoCatalog> MoCatalog::Parse(std::string_view bytes, std::string& error, std::vector<std::string>* dropped) {
  if (bytes.size() > MAX_BYTES) {
    error = "catalogue larger than " + std::to_string(MAX_BYTES) + " bytes";
    return std::nullopt;
  }
  uint32_t magic = 0;
  // The word is read in this machine's byte order. If it matches only after swapping, the file was
  // written in the other order and the Reader below swaps every word.
  if (!Reader(bytes, false).Word(0, magic) || (magic != MAGIC && Swap(magic) != MAGIC)) {
    error = "not a message catalogue (bad magic number)";
    return std::nullopt;
  }
  const Reader r(bytes, magic != MAGIC);
  uint32_t revision = 0, count = 0, originals = 0, translations = 0;
  if (!r.Word(4, revision) || !r.Word(8, count) || !r.Word(12, originals) || !r.Word(16, translations)) {
    error = "catalogue header cut short";
    return std::nullopt;
  }
  if ((revision >> 16) > 1) {
    error = "unknown catalogue revision " + std::to_string(revision >> 16);
    return std::nullopt;
  }
  // Each entry takes 8 bytes in both tables: a count the file cannot hold is refused before any loop.
  if (count > bytes.size() / 16 || originals > bytes.size() || translations > bytes.size() ||
      bytes.size() - originals < static_cast<size_t>(count) * 8 ||
      bytes.size() - translations < static_cast<size_t>(count) * 8) {
    error = "catalogue tables lie outside the file";
    return std::nullopt;
  }
  MoCatalog cat;
  for (uint32_t i = 0; i < count; ++i) {
    std::string_view id, text;
    if (!r.String(originals + i * 8, id) || !r.String(translations + i * 8, text)) {
      error = "entry " + std::to_string(i) + " lies outside the file or lacks its end";
      return std::nullopt;
    }
    if (!ValidUtf8(id) || !ValidUtf8(text)) {
      error = "entry " + std::to_string(i) + " is not UTF-8";
      return std::nullopt;
    }
    // The empty id marks the catalogue's header, which holds settings and no text to show.
    if (id.empty()) {
      if (const auto type = HeaderField(text, "Content-Type")) {
        const size_t at = type->find("charset=");
        // A Content-Type without a charset passes as UTF-8, and the entries are still checked one
        // by one.
        std::string charset(at == std::string_view::npos ? std::string_view("UTF-8") : type->substr(at + 8));
        for (char& c : charset) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (charset != "UTF-8") {
          error = "catalogue charset " + charset + ", not UTF-8";
          return std::nullopt;
        }
      }
      if (const auto forms = HeaderField(text, "Plural-Forms")) {
        std::string why;
        std::optional<PluralRule> rule = PluralRule::Parse(*forms, why);
        if (!rule) {
          error = "Plural-Forms refused: " + why;
          return std::nullopt;
        }
        cat.rule_ = std::move(*rule);
      }
      continue;
    }
    if (id.find('\x04') != std::string_view::npos) continue;  // a context of no use to us
    const std::vector<std::string_view> ids = SplitNul(id);
    std::vector<std::string_view> forms = SplitNul(text);
    if (ids.size() > 2) {
      error = "entry " + std::to_string(i) + " has more than two ids";
      return std::nullopt;
    }
    // A plural entry is measured against its plural id, the last one. For "One coin" and "{0}
    // coins" every form must carry {0}, the one for a single coin too.
    const std::vector<int> want = Placeholders(ids.back());
    std::string why;
    for (std::string_view f : forms)
      if (Placeholders(f) != want) why = "placeholders differ from the id's";
    if (ids.size() == 2 && forms.size() < 1) why = "no plural forms";
    if (why.empty() && std::all_of(forms.begin(), forms.end(), [](std::string_view f) { return f.empty(); }))
      why = "untranslated";
    if (!why.empty()) {
      if (dropped) dropped->push_back(std::string(ids.front()) + ": " + why);
      continue;
    }
    // emplace keeps the first entry when an id comes twice. The strings are copied here because
    // the views point into the caller's bytes.
    if (ids.size() == 1) cat.singles_.emplace(std::string(id), std::string(forms.front()));
    else cat.plurals_.emplace(std::string(ids.front()), std::vector<std::string>(forms.begin(), forms.end()));
  }
  // Every plural entry needs one form per plural of the rule, or a count could pick a missing one.
  for (auto it = cat.plurals_.begin(); it != cat.plurals_.end();) {
    // Done after the loop, when the rule is final: the header may stand anywhere among the
    // entries. With three plurals an entry of two forms is dropped, while surplus forms do no
    // harm.
    if (it->second.size() < static_cast<size_t>(cat.rule_.forms())) {
      if (dropped) dropped->push_back(it->first + ": fewer forms than nplurals");
      it = cat.plurals_.erase(it);
    } else {
      ++it;
    }
  }
  return cat;
}

const std::string* MoCatalog::Find(std::string_view id) const {
  // The map's transparent hash lets the view be looked up without building a string.
  const auto it = singles_.find(id);
  return it == singles_.end() ? nullptr : &it->second;
}

const std::string* MoCatalog::FindPlural(std::string_view id, uint64_t n) const {
  const auto it = plurals_.find(id);
  if (it == plurals_.end()) return nullptr;
  // The index needs no check: the rule answers below its number of forms, and Parse dropped the
  // entries that have fewer.
  return &it->second[static_cast<size_t>(rule_.FormFor(n))];
}

}  // namespace sph
