// The program's options and help text, and arguments shown safely.
#include "port/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "display/cmdline.h"
#include "port/i18n.h"
#include "tests/port/fake_key_names.h"

namespace vx {
namespace {

// These tests pin the path from raw arguments to the text a player reads. ParseProgramOptions
// splits the arguments into flags, a replay file, the first fault and the plain rest;
// DriverIndexFromArguments then turns that rest into an output number. The message functions and
// HelpText build the text for the terminal, with odd bytes escaped in it. Defaults supplies the
// key bindings the help needs, from one static set of fake key names that outlives each Settings
// made from it. The language is shared by the whole process, so the Czech test must put English
// back for the tests that compare English text.
SettingValues Defaults() {
  static const FakeKeyNames names;
  return Settings(names).Values();
}

TEST(CommandLine, OptionsLeaveThePlainArgumentsToTheDriverIndex) {
  // An unknown option does not stop the parsing: in "--bogus 4 --also" the 4 still becomes the
  // output and --bogus stays as the fault told. Names must match exactly, so another case or an
  // added "=1" makes an option unknown.
  struct Case {
    std::vector<std::string> arguments;
    std::string on;  // the options set: window, integer-scale, mode-switch, help, version
    // Sixteen bits without a sign, so a negative number wraps: -5 becomes 65536 - 5 = 65531 and -1
    // becomes 65535. Words that are no number, and more than one plain argument, give 0.
    std::uint16_t driverIndex;
    std::string unknown;
  } cases[] = {
      {{}, "", 0, ""},
      {{"--window"}, "window", 0, ""},
      {{"--window", "3"}, "window", 3, ""},
      {{"3", "--integer-scale", "--mode-switch"}, "integer-scale mode-switch", 3, ""},
      {{"-5", "--window"}, "window", 65531, ""},  // one dash: a number
      {{"--window", "1", "2"}, "window", 0, ""},  // two plain arguments
      {{"--bogus", "4", "--also"}, "", 4, "--bogus"},
      {{"--Window"}, "", 0, "--Window"},
      {{"--window=1"}, "", 0, "--window=1"},
      {{"--"}, "", 0, "--"},
      {{"--help"}, "help", 0, ""},
      {{"--version", "3"}, "version", 3, ""},
      {{"2", "--help", "--help"}, "help", 2, ""},
      {{"-1", "--version"}, "version", 65535, ""},  // one dash: a negative number
      {{"--frobnicate", "--help", "3"}, "help", 3, "--frobnicate"},
      {{"--HELP"}, "", 0, "--HELP"},
      {{"--help=1"}, "", 0, "--help=1"},
      {{"1", "--help", "2"}, "help", 0, ""},  // two plain arguments: 0, as always
      {{"-h"}, "help", 0, ""},                // not output 0: the help people expect
      {{"-h", "3"}, "help", 3, ""},
      {{"-H"}, "", 0, ""},  // any other one-dash word is still a number
      {{"-help"}, "", 0, ""},
  };
  for (const Case& c : cases) {
    const ProgramOptions o = ParseProgramOptions(c.arguments);
    std::string name;
    for (const std::string& a : c.arguments) name += " " + a;
    // A plain substring search is enough because no option's name lies inside another's. Flags a
    // row does not list are checked to be off.
    const auto on = [&](const char* option) { return c.on.find(option) != std::string::npos; };
    EXPECT_EQ(o.Window, on("window")) << name;
    EXPECT_EQ(o.IntegerScale, on("integer-scale")) << name;
    EXPECT_EQ(o.ModeSwitch, on("mode-switch")) << name;
    EXPECT_EQ(o.Help, on("help")) << name;
    EXPECT_EQ(o.Version, on("version")) << name;
    // The index is taken from what the parser left in Plain, so an option that slipped through as
    // a plain argument would count as a second one and turn the expected number into 0.
    EXPECT_EQ(DriverIndexFromArguments(o.Plain), c.driverIndex) << name;
    EXPECT_EQ(o.Unknown, c.unknown) << name;
  }
}

// --replay takes the argument after it as its file, whatever that looks like; alone, or before an
// empty one, it is misused and ends the program as an unknown option does, saying what is missing.
TEST(CommandLine, ReplayTakesTheNextArgumentAsItsFile) {
  struct Case {
    std::vector<std::string> arguments;
    // Empty both when --replay was not given and when it had no file; only the missing flag tells
    // the two apart.
    std::string replay;
    std::uint16_t driverIndex;
    bool window;
    std::string unknown;
    // Set only when the fault in unknown is an option lacking its value. In "--nope --replay" it
    // stays false, since the fault told is --nope, though --replay has no file either.
    bool missing = false;
  } cases[] = {
      {{"--replay", "run.vxreplay"}, "run.vxreplay", 0, false, ""},
      {{"3", "--replay", "shot.png", "--window"}, "shot.png", 3, true, ""},
      {{"--replay", "--window"}, "--window", 0, false, ""},  // a file named so
      {{"--replay", "2"}, "2", 0, false, ""},                // a file, not the output
      {{"--replay"}, "", 0, false, "--replay", true},
      {{"--replay", ""}, "", 0, false, "--replay", true},
      {{"--window", "--replay"}, "", 0, true, "--replay", true},
      {{"--replay=run.vxreplay"}, "", 0, false, "--replay=run.vxreplay"},
      // The first fault is the one told.
      {{"--nope", "--replay"}, "", 0, false, "--nope"},
      {{"--replay", "", "--nope"}, "", 0, false, "--replay", true},
  };
  for (const Case& c : cases) {
    const ProgramOptions o = ParseProgramOptions(c.arguments);
    std::string name;
    for (const std::string& a : c.arguments) name += " " + a;
    EXPECT_EQ(o.Replay, c.replay) << name;
    // Shows that the file was used up by --replay: in "--replay 2" the 2 must not be counted again
    // as a plain argument, so the index is 0.
    EXPECT_EQ(DriverIndexFromArguments(o.Plain), c.driverIndex) << name;
    EXPECT_EQ(o.Window, c.window) << name;
    EXPECT_EQ(o.Unknown, c.unknown) << name;
    EXPECT_EQ(o.MissingValue, c.missing) << name;
  }
}

// An option without its value says so, in one line, rather than that it is unknown.
TEST(CommandLine, AnOptionWithoutItsValueSaysWhatIsMissing) {
  // Both kinds of fault arrive in the same Unknown field; MissingValue picks the wording.
  EXPECT_EQ(OptionFaultMessage(
                "vondrelix", ParseProgramOptions(std::vector<std::string>{"--window", "--replay"})),
            "vondrelix: --replay needs a file (vondrelix --help lists the options)");
  EXPECT_EQ(OptionFaultMessage("vondrelix", ParseProgramOptions(std::vector<std::string>{"--x"})),
            "vondrelix: unknown option --x (vondrelix --help lists the options)");
  // The placeholder decides the noun: FILE asks for a file, S and N for a number, and any other
  // form in these rows is quoted as it stands after "a value".
  struct Case {
    const char* option;
    const char* argument;
    const char* said;
  } cases[] = {
      {"--keys", "FILE", "vondrelix-replay: --keys needs a file"},
      {"--seed", "S", "vondrelix-replay: --seed needs a number"},
      {"--frames", "N", "vondrelix-replay: --frames needs a number"},
      {"--depth", "16|24", "vondrelix-replay: --depth needs a value, 16|24"},
      {"--png", "K:PATH", "vondrelix-replay: --png needs a value, K:PATH"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MissingValueMessage("vondrelix-replay", c.option, c.argument),
              std::string(c.said) + " (vondrelix-replay --help lists the options)");
}

TEST(CommandLine, TheProgramsArgumentsAreThoseAfterItsName) {
  const char* argv[] = {"vondrelix", "--integer-scale", "7"};
  // The count includes the program's name, which is dropped, so three entries give two arguments.
  // A count of 0 with a null array must give an empty list.
  const ProgramOptions given = ParseProgramOptions(ArgumentsOf(3, argv));
  EXPECT_TRUE(given.IntegerScale);
  EXPECT_EQ(DriverIndexFromArguments(given.Plain), 7);
  EXPECT_TRUE(ArgumentsOf(0, nullptr).empty());
  // In the long case below, the cut counts bytes of the input, not of the escaped text: the 5
  // bytes of "--a\nb" and 35 x make 40, though the newline is shown as two characters.
  EXPECT_EQ(UnknownOptionMessage("vondrelix", "--bogus"),
            "vondrelix: unknown option --bogus (vondrelix --help lists the options)");
  // Any bytes, any length: one short line.
  EXPECT_EQ(UnknownOptionMessage("vondrelix", "--a\nb" + std::string(100000, 'x')),
            "vondrelix: unknown option --a\\nb" + std::string(35, 'x') +
                "... (vondrelix --help lists the options)");
}

TEST(CommandLine, PrintableTextEscapesWhatATerminalWouldActOnAndCutsLongText) {
  struct Case {
    std::string text;
    // Counted in bytes of the input. A text exactly at the limit gets no dots: ten digits pass
    // whole at 10, and at 9 lose one. With a limit of 4, two euro signs of three bytes each keep
    // only the first, as the second would end at byte 6.
    std::size_t limit;
    std::string shown;
  } cases[] = {
      {"plain /usr/share/vondrelix", 100, "plain /usr/share/vondrelix"},
      {"a\nb\tc\rd", 100, "a\\nb\\tc\\x0dd"},
      {std::string("a\0b", 3), 100, "a\\x00b"},  // a NUL byte no longer ends the text
      {"\x1b[2J", 100, "\\x1b[2J"},              // a terminal's escape sequence
      {"\x7f", 100, "\\x7f"},
      {"C:\\Games\\Vondrelix", 100, "C:\\Games\\Vondrelix"},
      {"d\xc3\xa9j\xc3\xa0 \xe2\x82\xac \xf0\x9f\x90\x94", 100,
       "d\xc3\xa9j\xc3\xa0 \xe2\x82\xac \xf0\x9f\x90\x94"},
      {"\xff\xfe", 100, "\\xff\\xfe"},                    // bytes that are no UTF-8
      {"\xc3", 100, "\\xc3"},                             // a character cut short
      {"\xc0\xaf", 100, "\\xc0\\xaf"},                    // an overlong slash
      {"\xed\xa0\x80", 100, "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", 100, "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xc2\x9b", 100, "\\xc2\\x9b"},                    // a C1 control
      {std::string(50000000, '7'), 40, std::string(40, '7') + "..."},
      {"0123456789", 10, "0123456789"},
      {"0123456789", 9, "012345678..."},
      {"\xe2\x82\xac\xe2\x82\xac", 4, "\xe2\x82\xac..."},  // never half a character
      {"", 0, ""},
  };
  // The label is cut to 60 bytes because one row holds fifty million.
  for (const Case& c : cases)
    EXPECT_EQ(PrintableText(c.text, c.limit), c.shown) << c.text.substr(0, 60);
}

TEST(CommandLine, EveryKnownOptionIsListedInTheHelp) {
  const std::string help = HelpText({}, {}, Defaults());
  for (const OptionInfo& option : KnownOptions()) {
    const std::string name(option.Name);
    // The blank after the name keeps a longer option that begins the same way from passing for
    // this one.
    EXPECT_NE(help.find("  " + name + " "), std::string::npos) << name;
    EXPECT_NE(help.find(std::string(option.Meaning) + "\n"), std::string::npos) << name;
  }
}

TEST(CommandLine, HelpNumbersTheOutputsFromOneAndListsTheSoundFoldersInOrder) {
  const std::vector<std::string> outputs{"HDMI", "Speakers"};
  const std::vector<std::string> folders{"the current folder", "/usr/share/vondrelix",
                                         "/usr/games"};
  const std::string help = HelpText(outputs, folders, Defaults());
  const std::size_t zero = help.find("  0  the system's default output");
  const std::size_t hdmi = help.find("  1  HDMI\n");
  const std::size_t speakers = help.find("  2  Speakers\n");
  // These must stop the test: npos is the largest size, so a missing line would otherwise pass as
  // coming after the others.
  ASSERT_NE(zero, std::string::npos) << help;
  ASSERT_NE(hdmi, std::string::npos) << help;
  ASSERT_NE(speakers, std::string::npos) << help;
  EXPECT_LT(zero, hdmi);
  EXPECT_LT(hdmi, speakers);
  // Starting from the last output also requires the first folder to come below the outputs; each
  // folder found then becomes the bound for the next.
  std::size_t previous = speakers;
  for (const std::string& folder : folders) {
    const std::size_t at = help.find("  " + folder + "\n");
    ASSERT_NE(at, std::string::npos) << folder;
    EXPECT_GT(at, previous) << folder;
    previous = at;
  }
}

// The keys the help lists are the player's: a remapped key shows, the default it replaced does
// not, and every action has its line.
TEST(CommandLine, HelpShowsTheKeysAndButtonsTheSettingsBind) {
  // The line of an action, its columns' blanks made one.
  const auto line = [](const std::string& help, const std::string& does) {
    const std::size_t at = help.find("  " + does + "\n");
    // An action not found gives an empty text, which fails the comparison instead of cutting the
    // help at npos.
    if (at == std::string::npos) return std::string();
    std::string text = help.substr(help.rfind('\n', at) + 1, at - help.rfind('\n', at) - 1);
    // Only a blank after a blank is dropped, so doubled letters survive. The padding before the
    // action leaves one blank at the end: "  Space    a, b    " becomes " Space a, b ".
    text.erase(
        std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        text.end());
    return text;
  };
  const std::string defaults = HelpText({}, {}, Defaults());
  EXPECT_EQ(line(defaults, "drop a bomb (one at a time)"), " Space a, b ") << defaults;
  EXPECT_EQ(line(defaults, "switch between full screen and a window"),
            " Alt+Return, Alt+Keypad Enter ")
      << defaults;
  EXPECT_EQ(line(defaults, "steer left"), " Left dpleft ") << defaults;
  for (const ActionInfo& action : kActionTable)
    EXPECT_NE(defaults.find(std::string(action.Help) + "\n"), std::string::npos) << action.Name;
  SettingValues remapped = Defaults();
  // Keys and buttons are bound apart: a new key for the bomb leaves its buttons a, b, and a new
  // button for pause leaves its keys P, Pause.
  remapped.Keys[static_cast<std::size_t>(Action::kBomb)] = {"Z"};
  remapped.Buttons[static_cast<std::size_t>(Action::kPause)] = {"x"};
  const std::string help = HelpText({}, {}, remapped);
  EXPECT_EQ(line(help, "drop a bomb (one at a time)"), " Z a, b ") << help;
  EXPECT_EQ(line(help, "pause and open the menu, or resume"), " P, Pause x ") << help;
  EXPECT_EQ(help.find("  Space"), std::string::npos) << help;
}

TEST(CommandLine, HelpShowsOddFolderAndOutputNamesOnOneLineEach) {
  const std::vector<std::string> outputs{"Speakers\nfake line", "\xff\xfeHDMI"};
  const std::vector<std::string> folders{"the current folder", "/opt/a\nb/share/vondrelix",
                                         "/opt/\xe9t\xe9/bin", "/opt/caf\xc3\xa9/bin"};
  const std::string help = HelpText(outputs, folders, Defaults());
  for (const char* line :
       {"  1  Speakers\\nfake line\n", "  2  \\xff\\xfeHDMI\n", "  /opt/a\\nb/share/vondrelix\n",
        "  /opt/\\xe9t\\xe9/bin\n", "  /opt/caf\xc3\xa9/bin\n"})
    EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
  // A raw line break would let the rest of a name stand as a line of its own, looking like an
  // entry of the help.
  EXPECT_EQ(help.find("\nfake line"), std::string::npos);
  EXPECT_EQ(help.find("\nb/share"), std::string::npos);
}

// In Czech the actions are words of accented letters, two bytes each: the columns are counted in
// letters, so every action still starts under the others; the keys stay SDL's names.
TEST(CommandLine, HelpInCzechLinesUpItsColumnsByLetters) {
  SetLocaleFolder(VX_LOCALE_DIR);
  // The folder has to be set first. The returned code is the language now in use, so the test ends
  // here if Czech could not be loaded.
  ASSERT_EQ(SetLanguage("cs"), "cs");
  const std::string help = HelpText({}, {}, Defaults());
  // The translations are copied while Czech is in use; after the switch back, Tr would give the
  // English texts.
  std::vector<std::string> actions;
  for (const ActionInfo& action : kActionTable) actions.emplace_back(Tr(action.Help));
  const std::string option(Tr(std::string_view("start in a window rather than full screen")));
  // Put back before the checks in the loop, which can leave the test early and would otherwise
  // leave Czech on for later tests.
  SetLanguage("en");
  // Searching backwards from position 0 can match only at the very start of the help.
  EXPECT_EQ(help.rfind("Použití: vondrelix [VOLBA]... [VÝSTUP]\n", 0), 0u) << help;
  std::set<std::size_t> columns;
  for (const std::string& action : actions) {
    EXPECT_NE(action, "") << help;
    const std::size_t at = help.find("  " + action + "\n");
    ASSERT_NE(at, std::string::npos) << action << "\n" << help;
    const std::size_t line = help.rfind('\n', at) + 1;
    // Counts the bytes that begin a character. Those after the first in UTF-8 have the form
    // 10xxxxxx and are skipped, so é, bytes C3 A9, counts once.
    columns.insert(static_cast<std::size_t>(
        std::count_if(help.begin() + static_cast<std::ptrdiff_t>(line),
                      help.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })));
  }
  // A set keeps each column once, so a single entry means that all actions start at the same one.
  EXPECT_EQ(columns.size(), 1u) << help;
  EXPECT_NE(help.find("  --window           " + option + "\n"), std::string::npos) << help;
  // Without this, a missing translation would go unseen, as the English text would also be found
  // in the line above.
  EXPECT_NE(option, "start in a window rather than full screen");
}

}  // namespace
}  // namespace vx
