// The options, the help text, and arguments shown safely.
#include "port/options.h"

#include <algorithm>
#include <charconv>

#include "port/i18n.h"

namespace vx {
namespace {

// The length of the UTF-8 character starting at text[i], or 0 when the bytes there are none.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead < 0x80) return 1;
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
  if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = i + 2; k < i + length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  return length;
}

}  // namespace

std::vector<std::string> ArgumentsOf(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  return arguments;
}

bool ParseWholeNumber(std::string_view text, long long& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::span<const OptionInfo> KnownOptions() {
  static constexpr OptionInfo kOptions[] = {
      {"--window", &ProgramOptions::Window, N_("start in a window rather than full screen")},
      {"--integer-scale", &ProgramOptions::IntegerScale,
       N_("scale the picture by whole multiples only")},
      {"--mode-switch", &ProgramOptions::ModeSwitch,
       N_("full screen switches the display to 640 x 480, as the original did")},
      {"--no-sound", &ProgramOptions::NoSound, N_("play in silence: no sound device is opened")},
      {"--replay", nullptr,
       N_("play a replay (a .vxreplay file or a screenshot carrying one) instead of the keys"),
       &ProgramOptions::Replay, "FILE"},
      {"--help", &ProgramOptions::Help, N_("print this help and end (also -h)")},
      {"--version", &ProgramOptions::Version, N_("print the version and end")},
  };
  return kOptions;
}

ProgramOptions ParseProgramOptions(std::span<const std::string> arguments) {
  ProgramOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // -h is what people type for help; as an output number it was 0, the default, anyway.
    if (argument == "-h") {
      options.Help = true;
      continue;
    }
    if (!argument.starts_with("--")) {
      options.Plain.push_back(argument);
      continue;
    }
    const auto known = KnownOptions();
    const auto it = std::find_if(known.begin(), known.end(),
                                 [&](const OptionInfo& o) { return o.Name == argument; });
    if (it != known.end() && it->Value != nullptr && i + 1 < arguments.size() &&
        !arguments[i + 1].empty()) {
      options.*(it->Value) = arguments[++i];
    } else if (it != known.end() && it->Flag != nullptr) {
      options.*(it->Flag) = true;
    } else if (options.Unknown.empty()) {
      options.Unknown = argument;
      options.MissingValue = it != known.end();
    }
  }
  return options;
}

std::string PrintableText(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8Length(text, i);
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
      for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k) {
        const unsigned char b = static_cast<unsigned char>(text[i + k]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
    } else {
      out.append(text.substr(i, length));
    }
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

std::string MissingValueMessage(std::string_view programName, std::string_view option,
                                std::string_view argument) {
  const std::string shown = PrintableText(option, 40);
  if (argument == "FILE")
    // TRANSLATORS: %1$s is the program's name, %2$s the option given without its file.
    return TrFormat("%1$s: %2$s needs a file (%1$s --help lists the options)",
                    {programName, shown});
  if (argument == "S" || argument == "N")
    // TRANSLATORS: %1$s is the program's name, %2$s the option given without its number.
    return TrFormat("%1$s: %2$s needs a number (%1$s --help lists the options)",
                    {programName, shown});
  // TRANSLATORS: %1$s is the program's name, %2$s the option given without its value, %3$s the
  // value's form as the help shows it (16|24, K:PATH).
  return TrFormat("%1$s: %2$s needs a value, %3$s (%1$s --help lists the options)",
                  {programName, shown, argument});
}

std::string OptionFaultMessage(std::string_view programName, const ProgramOptions& options) {
  if (options.MissingValue) {
    const auto known = KnownOptions();
    const auto it = std::find_if(known.begin(), known.end(),
                                 [&](const OptionInfo& o) { return o.Name == options.Unknown; });
    if (it != known.end()) return MissingValueMessage(programName, it->Name, it->Argument);
  }
  return UnknownOptionMessage(programName, options.Unknown);
}

namespace {

// The width a terminal gives UTF-8 text of letters: one column a character.
std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string PadTo(std::string_view text, std::size_t columns) {
  std::string padded(text);
  padded.append(columns > Columns(text) ? columns - Columns(text) : 0, ' ');
  return padded;
}

std::string NameList(const Names& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + PrintableText(name, 40);
  return text;
}

}  // namespace

std::string HelpText(std::span<const std::string> outputs,
                     std::span<const std::string> soundFolders, const SettingValues& controls) {
  // The columns as wide as their widest entry, counted in letters, so that every action's words
  // start under the others' in any language.
  std::size_t keysWidth = 19, buttonsWidth = 22;
  for (const ActionInfo& action : kActionTable) {
    const auto i = static_cast<std::size_t>(action.Id);
    keysWidth = std::max(keysWidth, Columns(NameList(controls.Keys[i])) + 2);
    buttonsWidth = std::max(buttonsWidth, Columns(NameList(controls.Buttons[i])) + 2);
  }
  std::string text =
      Tr("Usage: vondrelix [OPTION]... [OUTPUT]\n"
         "Fly a jet along the top of the screen and bomb the flock of hens below.\n");
  text += "\n";
  text +=
      Tr("Keys and gamepad buttons, as the settings file binds them (the left stick steers "
         "too):\n");
  for (const ActionInfo& action : kActionTable) {
    const auto i = static_cast<std::size_t>(action.Id);
    text += "  " + PadTo(NameList(controls.Keys[i]), keysWidth) +
            PadTo(NameList(controls.Buttons[i]), buttonsWidth) +
            std::string(Tr(std::string_view(action.Help))) + "\n";
  }
  text += "\n";
  text += Tr("Options:\n");
  for (const OptionInfo& option : KnownOptions()) {
    std::string name(option.Name);
    // Appended piece by piece: GCC 12 sees an overlap that is not there in " " + a string.
    if (!option.Argument.empty()) {
      name += ' ';
      name += option.Argument;
    }
    text += "  ";
    text += PadTo(name, std::max<std::size_t>(name.size() + 2, 19));
    text += Tr(option.Meaning);
    text += "\n";
  }
  text += "\n";
  text +=
      Tr("OUTPUT, the one plain argument, is the audio output by number:\n"
         "  0  the system's default output (also with no argument, or a number past the list)\n");
  for (std::size_t i = 0; i < outputs.size(); ++i)
    text += "  " + std::to_string(i + 1) + "  " + PrintableText(outputs[i]) + "\n";
  text += "\n";
  text += Tr("The sounds (loopall.mp3, METSIT_1.WAV) are looked for in this order:\n");
  for (const std::string& folder : soundFolders) text += "  " + PrintableText(folder) + "\n";
  return text;
}

}  // namespace vx
