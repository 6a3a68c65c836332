// Reading the sound driver index from the command line.
#include "display/cmdline.h"

#include <algorithm>

#include "port/i18n.h"

namespace vx {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Gives -1 for a character that is no hexadecimal digit; ReadNumber's loop takes any negative
// result as the end of the number.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the UTF-8 character starting at text[i], or 0 when the bytes there are none.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  // Bytes are compared as unsigned: where char is signed, 0x80 and above would be negative and
  // miss every range below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; a stray
  // continuation byte (0x80 to 0xBF) falls through to the 0 at the end.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // The length test must stay first: it stops a character cut off by the end of the text from
  // being read past that end. Only the second byte has a narrowed range; later ones take the full
  // 0x80 to 0xBF.
  if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = i + 2; k < i + length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  return length;
}

// The width a terminal gives UTF-8 text of letters: one column a character.
std::size_t Columns(std::string_view text) {
  // Counts the bytes that are not continuation bytes (binary 10xxxxxx), so a two-byte letter such
  // as C3 A9 adds one.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Text already as wide as the column is returned whole, with no space after it, so callers include
// the gap in the width. Comparing before subtracting keeps the unsigned difference from wrapping
// to a huge count.
std::string PadTo(std::string_view text, std::size_t columns) {
  std::string padded(text);
  padded.append(columns > Columns(text) ? columns - Columns(text) : 0, ' ');
  return padded;
}

// The one stored argument list, built on first use; SetProgramArguments fills it, and
// ProgramArguments and ProgramOptionsGiven read it.
std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

std::string& StartedAs() {
  static std::string path;
  return path;
}

}  // namespace

std::int32_t ReadNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::uint32_t value = 0;  // unsigned, so that overflow wraps
  bool negative = false;
  auto rest = text.substr(i);
  // The prefix is looked for before any sign, so "-$10" takes the decimal branch: the minus is
  // consumed, the "$" stops the loop and the result is 0.
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X') ||
      rest.starts_with("0x") || rest.starts_with("0X")) {
    // Only the two-character prefixes begin with '0'. "0x1F" then gives 1, then 1 * 16 + 15 = 31.
    i += rest[0] == '0' ? 2 : 1;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i)
      value = value * 16u + static_cast<std::uint32_t>(HexDigit(text[i]));
  } else {
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  // The sign is kept only when nothing followed the number.
  if (negative && i == text.size()) value = 0u - value;
  // Values from 2^31 up come out negative: "4294967295" gives -1.
  return static_cast<std::int32_t>(value);
}

std::uint16_t DriverIndexFromArguments(std::span<const std::string> arguments) {
  if (arguments.size() != 1) return 0;
  // Going through unsigned keeps the low 16 bits: "65537" gives 1 and "-1" gives 65535.
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(ReadNumber(arguments[0])));
}

// With argc 0 both ends of the range are argv itself, so the list becomes empty. A second call
// replaces the strings, and spans taken earlier from ProgramArguments must not be used after it.
void SetProgramArguments(int argc, const char* const* argv) {
  Arguments().assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  StartedAs() = argc > 0 && argv[0] != nullptr ? argv[0] : "";
}

const std::string& ProgramStartedAs() {
  return StartedAs();
}

std::span<const std::string> ProgramArguments() {
  return Arguments();
}

// Both the parser and the help text read this table, so a new option needs a flag in
// ProgramOptions and a row here. The array is static because the returned span only points at it.
std::span<const OptionInfo> KnownOptions() {
  static constexpr OptionInfo kOptions[] = {
      {"--window", &ProgramOptions::Window, N_("start in a window rather than full screen")},
      {"--integer-scale", &ProgramOptions::IntegerScale,
       N_("scale the picture by whole multiples only")},
      {"--mode-switch", &ProgramOptions::ModeSwitch,
       N_("full screen switches the display to 640 x 480, as the original did")},
      {"--no-sound", &ProgramOptions::NoSound, N_("play in silence: no sound device is opened")},
      {"--help", &ProgramOptions::Help, N_("print this help and end (also -h)")},
      {"--version", &ProgramOptions::Version, N_("print the version and end")},
  };
  return kOptions;
}

ProgramOptions ParseProgramOptions(std::span<const std::string> arguments) {
  ProgramOptions options;
  for (const std::string& argument : arguments) {
    // -h is what people type for help; as an output number it was 0, the default, anyway.
    if (argument == "-h") {
      options.Help = true;
      continue;
    }
    // A single dash does not make an option: "-5" stays a plain argument and can still be read as
    // a number.
    if (!argument.starts_with("--")) {
      options.Plain.push_back(argument);
      continue;
    }
    const auto known = KnownOptions();
    const auto it = std::find_if(known.begin(), known.end(),
                                 [&](const OptionInfo& o) { return o.Name == argument; });
    // Names must match whole, so "--window=1" or a bare "--" counts as unknown. Parsing goes on
    // after an unknown option, and repeating a known one changes nothing.
    if (it != known.end())
      options.*(it->Flag) = true;
    else if (options.Unknown.empty())
      options.Unknown = argument;
  }
  return options;
}

ProgramOptions ProgramOptionsGiven() {
  return ParseProgramOptions(Arguments());
}

std::string PrintableText(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8Length(text, i);
    // The limit counts bytes of the input, not of the output, where one escaped byte takes four
    // characters. With limit 40, a two-byte character starting at offset 39 would reach 41, so
    // "..." replaces it.
    if (i + std::max<std::size_t>(length, 1) > limit) {
      out += "...";
      break;
    }
    // C1 controls (U+0080 to U+009F) act on a terminal as the ASCII ones do.
    const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (length == 1 && c == '\n') {
      out += "\\n";
    } else if (length == 1 && c == '\t') {
      out += "\\t";
    } else if (length == 0 || c1 || c < 0x20 || c == 0x7F) {
      // A C1 control is escaped byte by byte, U+0085 as "\xc2\x85"; an invalid byte has length 0
      // but still gets one escape.
      for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k) {
        const unsigned char b = static_cast<unsigned char>(text[i + k]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
    } else {
      out.append(text.substr(i, length));
    }
    // Moving on by at least one byte keeps the loop from standing still on invalid input.
    i += std::max<std::size_t>(length, 1);
  }
  return out;
}

std::string UnknownOptionMessage(std::string_view programName, std::string_view option) {
  // An argument can be any bytes, and long: the message stays one short line.
  // TRANSLATORS: %1$s is the program's name, %2$s the option given.
  return TrFormat("%1$s: unknown option %2$s (%1$s --help lists the options)",
                  {programName, PrintableText(option, 40)});
}

std::string HelpText(std::span<const std::string> outputs,
                     std::span<const std::string> soundFolders) {
  struct KeyRow {
    const char* Keys;
    const char* Buttons;
    const char* Does;
  };
  // The gamepad's buttons go by the names printed on them; the keys by their names in the
  // player's language.
  static constexpr KeyRow kKeys[] = {
      {N_("Left, Right"), N_("d-pad, left stick"), N_("steer the jet")},
      {N_("Space"), "A, B", N_("drop a bomb (one at a time)")},
      {"Alt+Enter", "Start", N_("switch between full screen and a window")},
      {N_("Escape"), "Back", N_("quit")},
      {"P, Pause", "Y", N_("pause and resume")},
      {"M", "", N_("mute and unmute")},
      {"-, +", "", N_("music and effects a tenth quieter, louder")},
      {"F12", "", N_("save the picture as PNG in the pictures folder")},
  };
  // These are least widths; the loop widens them to the longest translated entry plus a gap of two
  // spaces, measured in columns because translations may hold multi-byte letters.
  std::size_t keysWidth = 19, buttonsWidth = 22;
  for (const KeyRow& row : kKeys) {
    keysWidth = std::max(keysWidth, Columns(Tr(row.Keys)) + 2);
    buttonsWidth = std::max(buttonsWidth, Columns(Tr(row.Buttons)) + 2);
  }
  std::string text =
      Tr("Usage: vondrelix [OPTION]... [OUTPUT]\n"
         "Fly a jet along the top of the screen and bomb the flock of hens below.\n");
  text += "\n";
  text += Tr("Keys and gamepad buttons:\n");
  for (const KeyRow& row : kKeys)
    text += "  " + PadTo(Tr(row.Keys), keysWidth) + PadTo(Tr(row.Buttons), buttonsWidth) +
            Tr(row.Does) + "\n";
  text += "\n";
  text += Tr("Options:\n");
  // A name of up to 17 characters is padded to 19, and a longer one pushes only its own line's
  // meaning to the right.
  for (const OptionInfo& option : KnownOptions())
    text += "  " + PadTo(option.Name, std::max<std::size_t>(option.Name.size() + 2, 19)) +
            std::string(Tr(option.Meaning)) + "\n";
  text += "\n";
  text +=
      Tr("OUTPUT, the one plain argument, is the audio output by number:\n"
         "  0  the system's default output (also with no argument, or a number past the list)\n");
  // Numbering starts at 1 because 0 stands for the default output listed just above.
  for (std::size_t i = 0; i < outputs.size(); ++i)
    text += "  " + std::to_string(i + 1) + "  " + PrintableText(outputs[i]) + "\n";
  text += "\n";
  text += Tr("The sounds (loopall.mp3, METSIT_1.WAV) are looked for in this order:\n");
  for (const std::string& folder : soundFolders) text += "  " + PrintableText(folder) + "\n";
  return text;
}

}  // namespace vx
