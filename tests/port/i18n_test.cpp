// The .mo reader against files written here (and broken on purpose), the format helper, the
// language choice from gettext's variables, and the shipped catalogues as built.
#include "port/i18n.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/scratch_dir.h"

namespace vx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Writes v low byte first on any machine: 0x950412DE becomes DE 12 04 95. It overwrites bytes in
// place and never grows the vector, so out must already hold at + 4 bytes.
void Put(Bytes& out, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// A little-endian .mo file as msgfmt writes it: header, the two tables, then the strings.
Bytes MoFile(const Pairs& entries) {
  const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
  // The header is seven 32-bit words, 28 bytes, and each table takes 8 bytes an entry, a length
  // and an offset. For the six entries of Good() the tables start at 28 and 76 and the strings at
  // 124.
  const std::uint32_t originals = 28, translations = originals + 8 * n;
  // The zero fill also sets the words not written below: the revision at 4 and the hash table's
  // size at 20.
  Bytes out(translations + 8 * n, 0);
  Put(out, 0, 0x950412DEu);
  Put(out, 8, n);
  Put(out, 12, originals);
  Put(out, 16, translations);
  Put(out, 24, static_cast<std::uint32_t>(out.size()));
  // All the msgids are laid down first, then all the translations, each pass filling its own
  // table.
  for (int table = 0; table < 2; ++table) {
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::string& s = table == 0 ? entries[i].first : entries[i].second;
      const std::uint32_t base = table == 0 ? originals : translations;
      Put(out, base + 8 * i, static_cast<std::uint32_t>(s.size()));
      // The offset is the file's size before the string is added, so it has to be stored ahead of
      // the insert. The ending zero follows the string but is not counted in its length.
      Put(out, base + 8 * i + 4, static_cast<std::uint32_t>(out.size()));
      out.insert(out.end(), s.begin(), s.end());
      out.push_back(0);
    }
  }
  return out;
}

// The text of the entry with the empty msgid. Parse refuses a catalogue whose header is absent or
// names another charset, so test files meant to load begin with it.
const std::string kHeader = "Content-Type: text/plain; charset=UTF-8\n";

// The entries stand in byte order of their msgids, capitals before small letters, as the format
// requires; MoFile does not sort, so keep that order when adding one. The lengths 8 and 22 count
// the zeros between plural forms, at which a plain literal would be cut short.
Pairs Good() {
  return {{"", kHeader},
          {"Muted", "Zvuk vypnut"},
          {"Paused", "Pozastaveno"},
          {"Volume %d %%", "Hlasitost %d %%"},
          {"empty", ""},
          {std::string("hen\0hens", 8), std::string("slepice\0slepice\0slepic", 22)}};
}

TEST(Catalog, FindsEveryTranslationAndNothingElse) {
  std::string why;
  const std::optional<Catalog> c = Catalog::Parse(MoFile(Good()), &why);
  ASSERT_TRUE(c) << why;
  const struct {
    std::string_view msgid;
    std::optional<std::string_view> found;
  } cases[] = {
      {"Muted", "Zvuk vypnut"},  {"Paused", "Pozastaveno"}, {"Volume %d %%", "Hlasitost %d %%"},
      {"hen", "slepice"},       // a plural entry by its singular, its first form
      {"empty", std::nullopt},  // an empty msgstr is no translation
      {"Pause", std::nullopt},  // a prefix of a msgid
      {"Pausedd", std::nullopt}, {"", std::nullopt},  // the header is not a text
  };
  for (const auto& k : cases) EXPECT_EQ(c->Find(k.msgid), k.found) << k.msgid;
  // Six entries, less the header and the one with an empty translation.
  EXPECT_EQ(c->size(), 4u);
}

TEST(Catalog, ReadsABigEndianFile) {
  Bytes mo = MoFile(Good());
  // Every word of the header and the tables turned round.
  const std::size_t words = 28 + 16 * Good().size();
  // 124 bytes for these six entries: the 28 of the header and 16 for each entry's two table rows.
  // The strings after them are single bytes and have no order to turn.
  for (std::size_t at = 0; at + 4 <= words; at += 4)
    std::swap(mo[at], mo[at + 3]), std::swap(mo[at + 1], mo[at + 2]);
  std::string why;
  const std::optional<Catalog> c = Catalog::Parse(mo, &why);
  ASSERT_TRUE(c) << why;
  EXPECT_EQ(c->Find("Paused"), "Pozastaveno");
}

TEST(Catalog, RefusesABrokenFileWithTheReason) {
  const Bytes good = MoFile(Good());
  // Each row breaks its own copy of the good file, so one row's damage can't reach another.
  const auto changed = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  // Offset 28 + 8 is the second msgid's row, "Muted", with its length first and its offset 4 bytes
  // on. The length 0xFFFFFFF0 is chosen so that adding it to the offset in 32 bits would wrap
  // round to a small number, which a careless bounds check would accept. The byte c5 opens a
  // two-byte character whose second byte never comes.
  const struct {
    const char* name;
    Bytes bytes;
    std::string_view why;
  } cases[] = {
      {"empty", {}, "shorter than a .mo header"},
      {"cut in its header", Bytes(good.begin(), good.begin() + 20), "shorter than a .mo header"},
      {"bad magic", changed([](Bytes& b) { b[0] = 0x00; }), "bad magic number"},
      {"a later revision", changed([](Bytes& b) { Put(b, 4, 2u << 16); }), "revision"},
      {"tables past the end", changed([](Bytes& b) { Put(b, 8, 100000); }), "past the end"},
      {"offset past the end",
       changed([](Bytes& b) { Put(b, 28 + 8 + 4, static_cast<std::uint32_t>(b.size())); }),
       "outside the file"},
      {"length past the end", changed([](Bytes& b) { Put(b, 28 + 8, 0xFFFFFFF0u); }),
       "outside the file"},
      {"cut in its strings", Bytes(good.begin(), good.end() - 3), "outside the file"},
      {"a string not ended", changed([](Bytes& b) { b.back() = 'x'; }), "not ended"},
      {"not UTF-8", MoFile({{"", kHeader}, {"Muted", "Zvuk vypnut \xff"}}), "not UTF-8"},
      {"a half character", MoFile({{"", kHeader}, {"Muted", "\xc5"}}), "not UTF-8"},
      {"Latin-2", MoFile({{"", "Content-Type: text/plain; charset=ISO-8859-2\n"}}), "charset"},
      {"no header", MoFile({{"Muted", "Zvuk vypnut"}}), "charset"},
  };
  for (const auto& k : cases) {
    // Declared inside the loop so that a row can't pass on the reason left by the one before.
    std::string why;
    EXPECT_FALSE(Catalog::Parse(k.bytes, &why)) << k.name;
    EXPECT_NE(why.find(k.why), std::string::npos) << k.name << ": " << why;
  }
}

TEST(FormatText, ReplacesOnlyWhatTheArgumentsFit) {
  // The arguments are always a number and then a text. A pattern may reorder or repeat them by
  // position, counted from 1, but must use both, each with its own directive; otherwise the whole
  // pattern is refused and nothing is partly filled in. %% uses up no argument.
  const struct {
    std::string_view pattern;
    std::optional<std::string> out;
  } cases[] = {
      {"Volume %d %% (%s)", "Volume 70 % (NAME)"},
      {"%2$s, %1$d", "NAME, 70"},
      {"%1$d %1$d %2$s", "70 70 NAME"},
      {"%d %s", "70 NAME"},
      {"%s %d", std::nullopt},     // a text where the number is
      {"%d", std::nullopt},        // the name left out
      {"%d %s %s", std::nullopt},  // an argument more than given
      {"%3$s %1$d %2$s", std::nullopt},
      {"%n %d %s", std::nullopt},  // anything but s and d is refused
      {"%x %s", std::nullopt},
      {"%.9999d %s", std::nullopt},
      {"%d %s %", std::nullopt},  // a lone % at the end
      {"%0$d %s", std::nullopt},
  };
  for (const auto& k : cases) EXPECT_EQ(FormatText(k.pattern, {70, "NAME"}), k.out) << k.pattern;
}

TEST(Languages, FromGettextsVariablesBestFirst) {
  // The locale is the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, with its
  // charset and modifier cut off. The entries of LANGUAGE go ahead of it: "cs" with LANG at
  // C.UTF-8 gives cs, then C. Empty entries, as in "::de", are dropped.
  const struct {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::vector<std::string> wanted;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, {}},
      {nullptr, nullptr, nullptr, "cs_CZ.UTF-8", {"cs_CZ"}},
      {nullptr, nullptr, "de_AT.UTF-8@euro", "cs_CZ.UTF-8", {"de_AT"}},
      {nullptr, "C", "de_DE.UTF-8", "cs_CZ.UTF-8", {"C"}},
      {"", "", "", "de_DE.UTF-8", {"de_DE"}},
      {"cs", nullptr, nullptr, "C.UTF-8", {"cs", "C"}},
      {"fr:de:cs", nullptr, nullptr, "en_GB.UTF-8", {"fr", "de", "cs", "en_GB"}},
      {"::de", nullptr, nullptr, nullptr, {"de"}},
  };
  for (const auto& k : cases)
    EXPECT_EQ(LanguagesFromEnvironment(k.language, k.lcAll, k.lcMessages, k.lang), k.wanted)
        << (k.language ? k.language : "-") << " " << (k.lang ? k.lang : "-");
}

// Gives each test its own locale folder with a Czech and a German catalogue. Both translate only
// "Paused", so any other text shows what happens without a translation.
class LanguageChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* language : {"cs", "de"}) {
      std::filesystem::create_directories(dir_.path() / language / "LC_MESSAGES");
      const std::string to = std::string(language) == "cs" ? "Pozastaveno" : "Pausiert";
      Write(language, MoFile({{"", kHeader}, {"Paused", to}}));
    }
    SetLocaleFolder(dir_.path());
  }
  // The chosen language and the system's list outlive the fixture, so they are put back for the
  // tests that follow.
  void TearDown() override {
    SetSystemLanguages({});
    SetLanguage("en");
  }
  void Write(const char* language, const Bytes& bytes) {
    // Opening truncates, so a test can replace a catalogue from SetUp. Binary mode keeps newline
    // bytes in the tables and strings unchanged.
    std::ofstream out(dir_.path() / language / "LC_MESSAGES" / "vondrelix.mo", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  ScratchDir dir_{ScratchDir::kStayOutside};
};

TEST_F(LanguageChoice, TakesTheFirstShippedLanguageAskedFor) {
  // A region falls back to its language, so de_AT finds de. English needs no catalogue and ends
  // the search where it stands in the list. An empty setting and "system" both leave the choice to
  // the list, and English is the answer when nothing in it is shipped.
  const struct {
    std::vector<std::string> system;
    std::string_view setting;
    std::string language;
    std::string_view paused;
  } cases[] = {
      {{"cs_CZ"}, "", "cs", "Pozastaveno"},
      {{"cs-CZ"}, "", "cs", "Pozastaveno"},  // as Windows and browsers write it
      {{"fr-FR", "de-AT", "cs"}, "", "de", "Pausiert"},
      {{"en-US", "cs-CZ"}, "", "en", "Paused"},
      {{"fr", "de_AT", "cs"}, "", "de", "Pausiert"},
      {{"fr", "en_GB", "cs"}, "", "en", "Paused"},  // English before Czech is English
      {{"C"}, "", "en", "Paused"},
      {{}, "", "en", "Paused"},
      {{"fr"}, "system", "en", "Paused"},
      {{"cs"}, "de", "de", "Pausiert"},  // the setting over the system
      {{"cs"}, "de-CH", "de", "Pausiert"},
      {{"cs"}, "en", "en", "Paused"},
      {{"de"}, "system", "de", "Pausiert"},
  };
  for (const auto& k : cases) {
    SetSystemLanguages(k.system);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SetLanguage(k.setting), k.language) << k.setting;
    // Falling back to English because a language is not shipped is no error and prints nothing,
    // unlike a shipped catalogue that fails to load.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << k.language;
    EXPECT_EQ(CurrentLanguage(), k.language);
    EXPECT_STREQ(Tr("Paused"), std::string(k.paused).c_str()) << k.language;
    EXPECT_EQ(Tr(std::string_view("Muted")), "Muted");  // untranslated: the msgid itself
  }
}

TEST_F(LanguageChoice, AMissingOrBrokenCatalogueLeavesEnglishWithOneLine) {
  std::filesystem::remove(dir_.path() / "de" / "LC_MESSAGES" / "vondrelix.mo");
  Bytes broken = MoFile({{"", kHeader}, {"Paused", "Pozastaveno"}});
  // Cuts into the last translation, so its table row points beyond the end and Parse refuses the
  // file.
  broken.resize(broken.size() - 5);
  Write("cs", broken);
  for (const char* language : {"cs", "de"}) {
    // Done before the capture starts, so only the output of the failing choice is counted.
    SetLanguage("en");
    testing::internal::CaptureStderr();
    EXPECT_EQ(SetLanguage(language), "en");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(Tr("Paused"), "Paused");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(said.ends_with("English it is\n")) << said;
    EXPECT_NE(said.find(language + std::string("/LC_MESSAGES/vondrelix.mo")), std::string::npos)
        << said;
  }
}

// A text the platform keeps (a message over the picture) stays whole when the settings choose
// another language; the sanitizer build sees a read of a freed catalogue.
TEST_F(LanguageChoice, ATextGivenOutOutlivesAChangeOfLanguage) {
  ASSERT_EQ(SetLanguage("cs"), "cs");
  const char* paused = Tr("Paused");
  ASSERT_EQ(SetLanguage("de"), "de");
  EXPECT_STREQ(Tr("Paused"), "Pausiert");
  ASSERT_EQ(SetLanguage("en"), "en");
  EXPECT_STREQ(paused, "Pozastaveno");
  ASSERT_EQ(SetLanguage("cs"), "cs");
  // Compares the two addresses, not the letters: a catalogue read again could hold the same text
  // elsewhere.
  EXPECT_EQ(Tr("Paused"), paused);  // the catalogue kept, not read again
}

TEST_F(LanguageChoice, ATranslationThatDoesNotFitItsArgumentsIsPassedOver) {
  // The first puts a text where the number goes and the second asks for one argument too many.
  // Each falls back to its English msgid alone; the catalogue still loads and its third entry is
  // used.
  Write("cs", MoFile({{"", kHeader},
                      {"Volume %d %%", "Hlasitost %s %%"},
                      {"Screenshot saved: %s", "Snímek uložen: %s %s"},
                      {"Muted: %s", "Zvuk vypnut: %s"}}));
  ASSERT_EQ(SetLanguage("cs"), "cs");
  EXPECT_EQ(TrFormat("Volume %d %%", {70}), "Volume 70 %");
  EXPECT_EQ(TrFormat("Screenshot saved: %s", {"a.png"}), "Screenshot saved: a.png");
  EXPECT_EQ(TrFormat("Muted: %s", {"x"}), "Zvuk vypnut: x");
}

// The catalogues the build made from po/: every message over the picture translated, with its
// directives kept.
TEST(ShippedCatalogues, TranslateEveryMessageOverThePicture) {
  // Without this an empty list would pass, as the loop below would check nothing.
  ASSERT_EQ(ShippedLanguages().size(), std::size_t{VX_LANGUAGE_COUNT});
  for (std::string_view language : ShippedLanguages()) {
    const std::filesystem::path file = std::filesystem::path(VX_LOCALE_DIR) /
                                       std::string(language) / "LC_MESSAGES" / "vondrelix.mo";
    std::string why;
    // Loaded directly, so a failure reports its reason instead of turning into English as it does
    // through SetLanguage.
    const std::optional<Catalog> c = Catalog::Load(file, &why);
    ASSERT_TRUE(c) << file << ": " << why;
    for (const char* msgid :
         {"Paused", "Muted", "Volume %d %%", "Screenshot saved: %s", "Screenshot not saved"}) {
      const std::optional<std::string_view> found = c->Find(msgid);
      ASSERT_TRUE(found) << language << ": " << msgid;
      // Catches an entry that merely repeats the English text.
      EXPECT_NE(*found, msgid) << language;
    }
  }
  // The locale folder is shared by the whole process, so this test names its own instead of
  // relying on what an earlier one set.
  SetLocaleFolder(VX_LOCALE_DIR);
  ASSERT_EQ(SetLanguage("cs"), "cs");
  EXPECT_EQ(TrFormat("Volume %d %%", {70}), "Hlasitost 70 %");
  ASSERT_EQ(SetLanguage("de"), "de");
  EXPECT_EQ(TrFormat("Screenshot saved: %s", {"v.png"}), "Bildschirmfoto gespeichert: v.png");
  // No fixture tears this test down, so it puts English back itself.
  SetLanguage("en");
}

}  // namespace
}  // namespace vx
