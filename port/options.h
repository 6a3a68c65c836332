// The program's options, its help text and the one-line messages about its arguments.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "port/settings.h"

namespace vx {

// The process's arguments after the program's name. On Linux the shell has already split the
// command line and removed the quotes, so each argv word is one argument as it stands.
std::vector<std::string> ArgumentsOf(int argc, const char* const* argv);

// The options a player can give. They start with "--"; every other argument is a plain one, so
// a single plain argument keeps meaning the sound driver index whatever options go with it.
struct ProgramOptions {
  bool Window = false;        // start in a window
  bool IntegerScale = false;  // scale by whole multiples only
  bool ModeSwitch = false;    // full screen changes the display's mode to 640 x 480
  bool NoSound = false;       // no sound engine at all
  bool Help = false;          // print the usage and end
  bool Version = false;       // print the version and end
  std::string Replay;         // play this replay instead of the player's game keys
  std::vector<std::string> Plain;
  std::string Unknown;        // the first option not known, if any (or one missing its value)
  bool MissingValue = false;  // Unknown is a known option given without its value
};

struct OptionInfo {
  std::string_view Name;
  bool ProgramOptions::*Flag;
  std::string_view Meaning;  // one line, for a usage text; a msgid, shown through Tr
  // An option that takes the next argument as its value: where it goes, and its name in help.
  std::string ProgramOptions::*Value = nullptr;
  std::string_view Argument = {};
};

// Every option known, in the order a usage text lists them.
std::span<const OptionInfo> KnownOptions();

ProgramOptions ParseProgramOptions(std::span<const std::string> arguments);

// A whole decimal number that is all of the text (the tools' options); long long, since a long
// has 32 bits on Windows, too few for a seed up to 2^32 - 1.
bool ParseWholeNumber(std::string_view text, long long& value);

// "NAME: unknown option OPTION (NAME --help lists the options)", the one line printed before
// ending with status 2; the option is shown by PrintableText, at most 40 bytes of it.
std::string UnknownOptionMessage(std::string_view programName, std::string_view option);

// "NAME: OPTION needs a file (NAME --help lists the options)", the one line for an option given
// without its value; "a number" for an argument spelled S or N, else the argument as the help
// spells it ("16|24", "K:PATH").
std::string MissingValueMessage(std::string_view programName, std::string_view option,
                                std::string_view argument);

// The one line for the options' first fault (ProgramOptions::Unknown): unknown, or missing its
// value.
std::string OptionFaultMessage(std::string_view programName, const ProgramOptions& options);

// The text as a message or a terminal can show it: valid UTF-8 as it is (a backslash too, which
// Windows folders hold), control characters and bytes that are not UTF-8 as "\n", "\t" or
// "\xHH". Past the first limit bytes of the text the rest is left out and "..." ends it; a
// character is never cut.
std::string PrintableText(std::string_view text, std::size_t limit = std::string_view::npos);

// What --help prints: usage, the keys and gamepad buttons the settings bind, the options, the
// numbered audio outputs (outputs[0] is number 1) and the folders searched for the sounds, in
// order; names are printed through PrintableText, so an odd byte in them cannot break a line.
std::string HelpText(std::span<const std::string> outputs,
                     std::span<const std::string> soundFolders, const SettingValues& controls);

}  // namespace vx
