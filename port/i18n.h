// The port's own words in the player's language, from gettext's .mo catalogues read by our own
// reader, the same on Linux, Windows and in the browser. The original game's texts are never
// looked up here: they stay as the original wrote them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Marks a text for xgettext where it is defined; Tr() translates it where it is shown.
#define N_(text) text

namespace vx {

// One .mo file's translations, its msgids kept in order for a binary search.
class Catalog {
 public:
  // The catalogue in the bytes, or nothing with the reason in why: a bad magic number or
  // revision, a table or string outside the file, text that is not UTF-8, a charset other than
  // UTF-8.
  static std::optional<Catalog> Parse(std::span<const std::uint8_t> bytes, std::string* why);
  static std::optional<Catalog> Load(const std::filesystem::path& file, std::string* why);
  // Moved, never copied: the entries point into the catalogue's own bytes.
  Catalog(Catalog&&) = default;
  Catalog& operator=(Catalog&&) = default;
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  // The translation of msgid, or nothing when it has none (an empty msgstr counts as none).
  std::optional<std::string_view> Find(std::string_view msgid) const;
  std::size_t size() const { return entries_.size(); }
  // Every msgid with its translation, by msgid.
  std::span<const std::pair<std::string_view, std::string_view>> Entries() const {
    return entries_;
  }

 private:
  Catalog() = default;
  std::vector<char> text_;  // every string, each ended by a NUL
  std::vector<std::pair<std::string_view, std::string_view>> entries_;  // into text_
};

// The text in the chosen language, else the msgid as it stands; it lives as long as the program,
// whatever language is chosen later.
const char* Tr(const char* msgid);
std::string_view Tr(std::string_view msgid);

// An argument for TrFormat: a number for %d, a text for %s.
class FormatArg {
 public:
  FormatArg(std::string_view text) : text_(text) {}
  FormatArg(const char* text) : text_(text) {}
  FormatArg(const std::string& text) : text_(text) {}
  FormatArg(long long number) : text_(std::to_string(number)), number_(true) {}
  FormatArg(int number) : FormatArg(static_cast<long long>(number)) {}
  const std::string& Text() const { return text_; }
  bool Number() const { return number_; }

 private:
  std::string text_;
  bool number_ = false;
};

// The pattern with %s, %d and %N$s, %N$d (N from 1) replaced by the arguments and %% by %.
// Nothing when the pattern asks for anything else, an argument it lacks, a number where a text
// is given, or leaves an argument out.
std::optional<std::string> FormatText(std::string_view pattern,
                                      std::initializer_list<FormatArg> args);

// The msgid translated and formatted. A translation whose directives do not fit the arguments
// (a catalogue changed by hand) is passed over for the msgid: it never reads past them.
std::string TrFormat(const char* msgid, std::initializer_list<FormatArg> args);

// The languages gettext's variables ask for, best first: LANGUAGE's colon-separated list, then
// the locale of the first set of LC_ALL, LC_MESSAGES and LANG. Codesets and modifiers go
// ("cs_CZ.UTF-8@euro" gives "cs_CZ"); "C" and "POSIX" read as English.
std::vector<std::string> LanguagesFromEnvironment(const char* language, const char* lcAll,
                                                  const char* lcMessages, const char* lang);

// Where the catalogues are: FOLDER/LANG/LC_MESSAGES/vondrelix.mo.
void SetLocaleFolder(const std::filesystem::path& folder);
// The system's languages, best first (platform/ asks the system); what an empty setting uses.
void SetSystemLanguages(std::vector<std::string> languages);

// Chooses the language: "" (or "system") for the system's, "en" for none, else a language such
// as "cs" or "de_AT". Each language asked for is tried as it is, then without its country; the
// first shipped one is loaded (once: a catalogue read is kept), English comes first when it
// comes first. A shipped catalogue that
// is missing or broken leaves English, with one line on stderr. Returns the language in use
// ("en" for English).
std::string SetLanguage(std::string_view choice);

// The languages whose catalogues are shipped (po/LINGUAS), besides English.
std::span<const std::string_view> ShippedLanguages();

// A language's name in itself ("Čeština" for "cs"), for choosing among them; the code as it is
// for one this list does not know.
std::string_view LanguageName(std::string_view language);

// The language in use, "en" when none is loaded.
const std::string& CurrentLanguage();

}  // namespace vx
