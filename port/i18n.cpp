// Reading .mo files and choosing the catalogue: the format is GNU gettext's (a magic number, a
// revision, the count and two tables of length and offset pairs); the hash table is not needed.
#include "port/i18n.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

namespace vx {
namespace {

constexpr std::uint32_t kMagic = 0x950412DEu;
// What the little-endian read in Parse gives for a file written in the other byte order: DE 12 04
// 95 reads as kMagic, 95 04 12 DE as this.
constexpr std::uint32_t kSwappedMagic = 0xDE120495u;

// Strict UTF-8: the lead byte sets the length and the range of the second byte, and later bytes
// must lie in 80 to BF. C4 8D passes as one two-byte character; C4 alone fails.
bool ValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // C0 and C1 are left out because they could only begin an overlong form of an ASCII character.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // A second byte under A0 would be an overlong form; after ED, one over 9F would be a UTF-16
      // surrogate.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      // The same for four bytes: under 90 is overlong after F0, and over 8F after F4 passes
      // U+10FFFF.
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The length test must come first, as it keeps byte(i + 1) inside the text.
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return false;
    for (std::size_t k = i + 2; k < i + length; ++k)
      if (byte(k) < 0x80 || byte(k) > 0xBF) return false;
    i += length;
  }
  return true;
}

// The header's charset, lower-cased; empty when it names none.
std::string HeaderCharset(std::string_view header) {
  const std::size_t at = header.find("charset=");
  if (at == std::string_view::npos) return {};
  std::string charset;
  // 8 is the length of "charset=", so "charset=UTF-8\n" gives "utf-8", the spelling Parse compares
  // with.
  for (char c : header.substr(at + 8)) {
    if (c == '\n' || c == ' ' || c == ';') break;
    charset += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return charset;
}

struct State {
  std::filesystem::path Folder;
  std::vector<std::string> System;
  // Every catalogue read stays, so that a text Tr gave out outlives a change of language.
  std::map<std::filesystem::path, Catalog> Loaded;
  // Points into Loaded, whose map nodes stay put when others are added. Null means English: Tr
  // then gives back the msgid itself.
  const Catalog* Active = nullptr;
  std::string Language = "en";
};

// Made on the first call, so it is ready even for a caller that runs during static initialisation.
State& Current() {
  static State state;
  return state;
}

// "cs_CZ.UTF-8@euro" as "cs_CZ"; browsers' and Windows' "cs-CZ" as "cs_CZ".
std::string PlainLanguage(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  std::string plain(name);
  std::replace(plain.begin(), plain.end(), '-', '_');
  return plain;
}

// Expects a name already through PlainLanguage, with "_" and no charset: "en_GB" matches, "en-GB"
// would not.
bool IsEnglish(std::string_view language) {
  return language == "C" || language == "POSIX" || language == "en" || language.starts_with("en_");
}

bool Shipped(std::string_view language) {
  const auto shipped = ShippedLanguages();
  return std::find(shipped.begin(), shipped.end(), language) != shipped.end();
}

}  // namespace

// Checks the header and both tables, then walks the pairs and keeps views into its own copy of the
// bytes. One bad string rejects the whole catalogue, with the reason in `why` unless that is null.
std::optional<Catalog> Catalog::Parse(std::span<const std::uint8_t> bytes, std::string* why) {
  const auto fail = [&](const char* reason) -> std::optional<Catalog> {
    if (why != nullptr) *why = reason;
    return std::nullopt;
  };
  // word() checks no bounds itself, so this test must come before the header reads.
  if (bytes.size() < 28) return fail("shorter than a .mo header");
  const auto word = [&](std::size_t at, bool swapped) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const std::size_t index = swapped ? at + static_cast<std::size_t>(3 - k) : at + k;
      v |= static_cast<std::uint32_t>(bytes[index]) << (8 * k);
    }
    return v;
  };
  const std::uint32_t magic = word(0, false);
  if (magic != kMagic && magic != kSwappedMagic) return fail("not a .mo file (bad magic number)");
  const bool swapped = magic == kSwappedMagic;
  // Major revisions 0 and 1 share the tables read here; a later one may not.
  if ((word(4, swapped) >> 16) > 1) return fail("a .mo revision this reader does not know");
  // 64 bits wide so that the sums below cannot wrap: even a count of 4,294,967,295 times 8 fits,
  // and is then refused as too large for the file.
  const std::uint64_t count = word(8, swapped);
  const std::uint64_t originals = word(12, swapped);
  const std::uint64_t translations = word(16, swapped);
  const std::uint64_t size = bytes.size();
  if (originals + count * 8 > size || translations + count * 8 > size)
    return fail("its string tables run past the end of the file");

  Catalog catalog;
  catalog.text_.assign(bytes.begin(), bytes.end());
  // The entries are views of this copy, not of the caller's bytes, so text_ must not change once
  // they are taken.
  const std::string_view all(catalog.text_.data(), catalog.text_.size());
  const auto string_at = [&](std::uint64_t table, std::uint64_t i, std::string_view& out) -> bool {
    const std::uint64_t length = word(static_cast<std::size_t>(table + i * 8), swapped);
    const std::uint64_t offset = word(static_cast<std::size_t>(table + i * 8 + 4), swapped);
    // The NUL after the string is part of the format.
    if (offset + length + 1 > size || all[static_cast<std::size_t>(offset + length)] != '\0')
      return false;
    out = all.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    return true;
  };
  std::string charset;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::string_view id, str;
    if (!string_at(originals, i, id) || !string_at(translations, i, str))
      return fail("a string lies outside the file or is not ended");
    if (!ValidUtf8(id) || !ValidUtf8(str)) return fail("a string is not UTF-8");
    // The empty msgid holds the catalogue's header, not a translation: only its charset is used,
    // and it never becomes an entry.
    if (id.empty()) {
      charset = HeaderCharset(str);
      continue;
    }
    // A plural entry's key is its singular; its first form is the one kept.
    id = id.substr(0, id.find('\0'));
    // The cut falls at a NUL, so the shortened view is still followed by one, as Tr for C strings
    // needs.
    str = str.substr(0, str.find('\0'));
    // An untranslated text is left out, so that Find misses it and Tr shows the English rather
    // than nothing.
    if (!str.empty()) catalog.entries_.emplace_back(id, str);
  }
  // A catalogue with no header entry ends here too, since charset is then still empty.
  if (charset != "utf-8") return fail("its charset is not UTF-8");
  // Find's binary search depends on this order.
  std::sort(catalog.entries_.begin(), catalog.entries_.end());
  return catalog;
}

// `why` is written only on failure; the caller's string is left as it was when the catalogue
// loads.
std::optional<Catalog> Catalog::Load(const std::filesystem::path& file, std::string* why) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (why != nullptr) *why = "it cannot be opened";
    return std::nullopt;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (why != nullptr) *why = "it cannot be read";
    return std::nullopt;
  }
  return Parse(bytes, why);
}

// The view returned points into this catalogue and lasts no longer than its text.
std::optional<std::string_view> Catalog::Find(std::string_view msgid) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), msgid,
                                   [](const std::pair<std::string_view, std::string_view>& e,
                                      std::string_view key) { return e.first < key; });
  if (it == entries_.end() || it->first != msgid) return std::nullopt;
  return it->second;
}

// Without a translation the result is the argument itself, so it lives only as long as the
// caller's text.
std::string_view Tr(std::string_view msgid) {
  const State& state = Current();
  if (state.Active && !msgid.empty())
    if (const auto found = state.Active->Find(msgid)) return *found;
  return msgid;
}

const char* Tr(const char* msgid) {
  // Every stored string is followed by its NUL in the catalogue's bytes.
  return Tr(std::string_view(msgid)).data();
}

// Fills %s, %d and numbered forms such as %2$s, and gives nothing unless the pattern fits the
// arguments exactly. That strictness lets TrFormat notice a faulty translation and fall back.
std::optional<std::string> FormatText(std::string_view pattern,
                                      std::initializer_list<FormatArg> args) {
  // An initializer_list has no indexing, which numbered placeholders need; the pointers are good
  // for the length of this call.
  const std::vector<const FormatArg*> given = [&] {
    std::vector<const FormatArg*> list;
    for (const FormatArg& a : args) list.push_back(&a);
    return list;
  }();
  std::vector<bool> used(given.size(), false);
  std::string out;
  std::size_t next = 0;  // the argument a plain %s or %d takes
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    if (++i == pattern.size()) return std::nullopt;
    if (pattern[i] == '%') {
      out += '%';
      continue;
    }
    // A numbered placeholder uses up a plain turn as well: in "%1$s %s" the second takes argument
    // 2.
    std::size_t index = next++;
    if (pattern[i] >= '1' && pattern[i] <= '9') {
      std::size_t n = 0;
      // Stopping at 100 keeps n from overflowing on a long run of digits. The first digit is 1 to
      // 9, so n - 1 below cannot wrap.
      while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' && n < 100)
        n = n * 10 + static_cast<std::size_t>(pattern[i++] - '0');
      if (i == pattern.size() || pattern[i] != '$' || ++i == pattern.size()) return std::nullopt;
      index = n - 1;
    }
    if (index >= given.size()) return std::nullopt;
    const char kind = pattern[i];
    // %d takes only a number and %s only a text.
    if ((kind != 's' && kind != 'd') || (kind == 'd') != given[index]->Number())
      return std::nullopt;
    out += given[index]->Text();
    used[index] = true;
  }
  // An argument the pattern never shows is a mismatch too, so a translation that drops a file name
  // is not used.
  if (std::find(used.begin(), used.end(), false) != used.end()) return std::nullopt;
  return out;
}

// Tries the translation, then the English pattern, and last gives the bare msgid, so a message
// always comes out.
std::string TrFormat(const char* msgid, std::initializer_list<FormatArg> args) {
  if (auto text = FormatText(Tr(msgid), args)) return *text;
  if (auto text = FormatText(msgid, args)) return *text;
  return msgid;
}

// The list in `language` comes first, in its order, then one locale: "de:cs" with lang
// "cs_CZ.UTF-8" gives de, cs, cs_CZ. Null means unset.
std::vector<std::string> LanguagesFromEnvironment(const char* language, const char* lcAll,
                                                  const char* lcMessages, const char* lang) {
  std::vector<std::string> languages;
  if (language != nullptr) {
    std::string_view list(language);
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      const std::string plain = PlainLanguage(list.substr(0, colon));
      // Empty items, as in "de::cs", are skipped.
      if (!plain.empty()) languages.push_back(plain);
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
  }
  for (const char* locale : {lcAll, lcMessages, lang}) {
    if (locale == nullptr || *locale == '\0') continue;
    const std::string plain = PlainLanguage(locale);
    if (!plain.empty()) languages.push_back(plain);
    // Only the first locale that is set counts; one set to an empty string is passed over as
    // unset.
    break;
  }
  return languages;
}

// Takes effect at the next SetLanguage; the catalogue in use stays.
void SetLocaleFolder(const std::filesystem::path& folder) {
  Current().Folder = folder;
}

void SetSystemLanguages(std::vector<std::string> languages) {
  Current().System = std::move(languages);
}

// Takes the first wanted language that can be used, loads its catalogue if need be, and returns
// the language now in use. An empty choice or "system" follows the list from SetSystemLanguages,
// so that and the folder must be set before.
std::string SetLanguage(std::string_view choice) {
  State& state = Current();
  std::vector<std::string> wanted;
  if (choice.empty() || choice == "system")
    wanted = state.System;
  else
    wanted.push_back(PlainLanguage(choice));
  // Reset first, so that every way out of the loop without a catalogue leaves English.
  state.Active = nullptr;
  state.Language = "en";
  for (const std::string& asked : wanted) {
    // Windows and browsers write "cs-CZ".
    const std::string language = PlainLanguage(asked);
    // English needs no catalogue, so it ends the search: with "en_US" before "cs", Czech is not
    // tried.
    if (IsEnglish(language)) break;
    std::string tried = language;
    // The full name is tried before the bare language: "de_AT" becomes "de" unless it is shipped
    // itself.
    if (!Shipped(tried)) tried = language.substr(0, language.find('_'));
    if (!Shipped(tried)) continue;
    const std::filesystem::path file = state.Folder / tried / "LC_MESSAGES" / "vondrelix.mo";
    auto loaded = state.Loaded.find(file);
    std::string why;
    // A file is read once and then reused. One that failed is not kept, so the next choice of it
    // tries again and can report it again.
    if (loaded == state.Loaded.end())
      if (std::optional<Catalog> catalog = Catalog::Load(file, &why))
        loaded = state.Loaded.emplace(file, std::move(*catalog)).first;
    if (loaded == state.Loaded.end()) {
      const std::u8string name = file.u8string();
      std::fprintf(stderr, "vondrelix: the %s translation %s is not used (%s); English it is\n",
                   tried.c_str(), reinterpret_cast<const char*>(name.c_str()), why.c_str());
      // A shipped language whose catalogue fails gives English, not the next language in the list.
      break;
    }
    state.Active = &loaded->second;
    state.Language = tried;
    break;
  }
  return state.Language;
}

std::span<const std::string_view> ShippedLanguages() {
  // Static, so that the span returned stays valid after the call.
  static constexpr std::string_view kShipped[] = {VX_LANGUAGES};
  return kShipped;
}

std::string_view LanguageName(std::string_view language) {
  // Never translated: a player who cannot read the language in use still finds their own.
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"en", "English"}, {"cs", "\u010ce\u0161tina"}, {"de", "Deutsch"}};
  for (const auto& [code, name] : kNames)
    if (code == language) return name;
  // An unlisted code is shown as it is; the view is then of the caller's own text.
  return language;
}

// The reference follows the next SetLanguage; copy it to keep the old value.
const std::string& CurrentLanguage() {
  return Current().Language;
}

}  // namespace vx
