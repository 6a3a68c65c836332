// The command line: the program's arguments and the sound driver index read from them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Reads a number as a signed 32-bit integer: leading blanks skipped, then an optional sign and
// decimal digits, or "$", "x", "X", "0x", "0X" and hexadecimal digits (no sign before these).
// Reading stops at the first character that does not fit and keeps what was read (0 when no
// digit was); a minus counts only when the whole text was read ("-5" gives -5, "-5z" gives 5).
// Digits past the 32-bit range wrap modulo 2^32 as a 32-bit accumulator does, so the low
// 16 bits of the result are always those of the number written.
std::int32_t ReadNumber(std::string_view text);

// The sound driver index for the arguments after the program's name: exactly one gives the low
// 16 bits of its number; none, or two or more, give 0.
std::uint16_t DriverIndexFromArguments(std::span<const std::string> arguments);

// The process's arguments after the program's name. On Linux the shell has already split the
// command line and removed the quotes, so each argv word is one argument as it stands.
void SetProgramArguments(int argc, const char* const* argv);
std::span<const std::string> ProgramArguments();
// The program's own path as it was started (argv[0]); empty when it had none.
const std::string& ProgramStartedAs();

// The options a player can give. They start with "--"; every other argument is a plain one, so
// a single plain argument keeps meaning the sound driver index whatever options go with it.
struct ProgramOptions {
  bool Window = false;        // start in a window
  bool IntegerScale = false;  // scale by whole multiples only
  bool ModeSwitch = false;    // full screen changes the display's mode to 640 x 480
  bool NoSound = false;       // no sound engine at all
  bool Help = false;          // print the usage and end
  bool Version = false;       // print the version and end
  std::vector<std::string> Plain;
  std::string Unknown;  // the first option not known, if any
};

struct OptionInfo {
  std::string_view Name;
  bool ProgramOptions::*Flag;
  std::string_view Meaning;  // one line, for a usage text; a msgid, shown through Tr
};

// Every option known, in the order a usage text lists them.
std::span<const OptionInfo> KnownOptions();

ProgramOptions ParseProgramOptions(std::span<const std::string> arguments);

// The options among the arguments SetProgramArguments was given.
ProgramOptions ProgramOptionsGiven();

// "NAME: unknown option OPTION (NAME --help lists the options)" in the player's language
// (port/i18n.h), the one line printed before ending with status 2; the option is shown by
// PrintableText, at most 40 bytes of it.
std::string UnknownOptionMessage(std::string_view programName, std::string_view option);

// The text as a message or a terminal can show it: valid UTF-8 as it is (a backslash too, which
// Windows folders hold), control characters and bytes that are not UTF-8 as "\n", "\t" or
// "\xHH". Past the first limit bytes of the text the rest is left out and "..." ends it; a
// character is never cut.
std::string PrintableText(std::string_view text, std::size_t limit = std::string_view::npos);

// What --help prints, in the player's language (the columns of the keys as wide as the longest
// translation): usage, keys and gamepad buttons, the options, the numbered audio outputs
// (outputs[0] is number 1) and the folders searched for the sounds, in order; both kinds of name
// are printed through PrintableText, so an odd byte in them cannot break a line.
std::string HelpText(std::span<const std::string> outputs,
                     std::span<const std::string> soundFolders);

}  // namespace vx
