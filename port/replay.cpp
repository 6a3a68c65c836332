// Key scripts and replays: their key names, lines, header and limits.
#include "port/replay.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "display/cmdline.h"
#include "port/actions.h"
#include "port/options.h"

namespace vx {

const char kGameVersion[] = VX_VERSION;

namespace {

// The game's keys by the action table's script names (Enter is the display switch's, Alt
// written before it as a modifier).
struct Name {
  std::string_view text;
  std::uint16_t key;
};
// Built at compile time with the named actions packed at the front. Actions without a script name
// leave empty entries at the end, which is why each search below skips empty text: otherwise an
// empty word would match one.
constexpr auto kNames = [] {
  std::array<Name, kActionCount> names{};
  std::size_t n = 0;
  for (const ActionInfo& action : kActionTable)
    if (!action.Script.empty()) names[n++] = {action.Script, action.GameKey};
  return names;
}();
struct Modifier {
  const char* prefix;
  TShiftState flag;
};
// In the order a name is written.
constexpr Modifier kModifiers[] = {{"ctrl+", ssCtrl}, {"shift+", ssShift}, {"alt+", ssAlt}};

// Accepts "0" and "17" but not "", "017", "+5" or a number too large for long long. A minus sign
// passes, so callers check their own lower bound. After "12x" the result is false although value
// holds 12, so value counts only on true.
bool ParseWhole(std::string_view text, long long& value) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// A word is quoted short and printable: a file can hold any bytes.
std::string Quoted(std::string_view word) {
  std::string text(1, '"');
  text += PrintableText(word, 40);
  text += '"';
  return text;
}

// Lines one at a time, each without its end (and without a CR before it). A line past the limit,
// a file past its limit or a failed read ends the reading with an error rather than passing for
// its end.
class LineReader {
 public:
  // Keeps the reference and the pointer, so the stream and the text of what must outlive the
  // reader.
  LineReader(std::istream& in, const char* what, std::size_t maxBytes)
      : in_(in), what_(what), maxBytes_(maxBytes) {}

  // False only when the input ends with nothing left to read. An empty line gives true, as does a
  // last line without a newline. The number goes up on the final false call too, so a fault found
  // at the end names the line after the last.
  bool Next(std::string& line) {
    ++number_;
    line.clear();
    char c = 0;
    bool any = false;
    while (in_.get(c)) {
      any = true;
      // Line ends count towards the file's limit, and the reading stops at the first byte past it
      // instead of taking in the rest.
      if (++bytes_ > maxBytes_)
        Fail("the file is longer than " + std::to_string(maxBytes_) + " bytes");
      if (c == '\n') break;
      // Tested before the byte is added, so a line of exactly the limit passes. A CR before the
      // newline counts as one of its bytes.
      if (line.size() == kMaxKeyScriptLine)
        Fail("longer than " + std::to_string(kMaxKeyScriptLine) + " bytes");
      line += c;
    }
    // A normal end sets eof. Bad, or failed without eof, is a real read error, which would
    // otherwise look like a short but complete file.
    if (!in_ && (in_.bad() || !in_.eof())) Fail("the file could not be read");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
  }

  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error(std::string(what_) + " line " + std::to_string(number_) + ": " + why);
  }
  int Number() const { return number_; }

 private:
  std::istream& in_;
  const char* what_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  int number_ = 0;
};

// "FRAME KEY" into event; a message for what is wrong with it, else empty.
std::string ParseEvent(const std::string& frameText, const std::string& keyText, KeyEvent& event) {
  long long frame = 0;
  // Frames count from 1. "0" and "-3" parse as numbers and are refused by the second test.
  if (!ParseWhole(frameText, frame) || frame < 1) return "bad frame number " + Quoted(frameText);
  event.Frame = frame;
  if (!KeyFromName(keyText, event.Key, event.Shift)) return "unknown key " + Quoted(keyText);
  return {};
}

// The line's words, a # and what follows it left out.
std::vector<std::string> Words(std::string line) {
  // A # cuts the line even inside a word: "12 vk300#x" gives "12" and "vk300".
  const std::size_t hash = line.find('#');
  if (hash != std::string::npos) line.erase(hash);
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Shared by WriteReplay and Recorder::Press, so the bytes Press counts are the bytes later
// written.
std::string EventLine(const KeyEvent& event) {
  return std::to_string(event.Frame) + ' ' + KeyName(event.Key, event.Shift) + '\n';
}

}  // namespace

// Writes what KeyFromName reads back. Flags other than the three modifiers are dropped, and a key
// without a name becomes its number, as in "ctrl+vk300".
std::string KeyName(std::uint16_t key, TShiftState shift) {
  std::string name;
  for (const Modifier& m : kModifiers)
    if ((shift & m.flag) != 0) name += m.prefix;
  for (const Name& n : kNames)
    if (!n.text.empty() && n.key == key) return name + std::string(n.text);
  return name + "vk" + std::to_string(key);
}

// Sets key and shift only on success; a name that is refused leaves both as they were.
bool KeyFromName(const std::string& name, std::uint16_t& key, TShiftState& shift) {
  std::string_view rest = name;
  TShiftState flags = 0;
  // One pass in the table's order, so "ctrl+shift+" is taken off whole, while after "shift+ctrl+"
  // the "ctrl+" remains and the name is refused.
  for (const Modifier& m : kModifiers) {
    if (rest.starts_with(m.prefix)) {
      flags |= m.flag;
      rest.remove_prefix(std::string_view(m.prefix).size());
    }
  }
  for (const Name& n : kNames) {
    if (!n.text.empty() && rest == n.text) {
      key = n.key;
      shift = flags;
      return true;
    }
  }
  long long code = 0;
  // The range keeps the cast to 16 bits below exact: "vk0" and "vk65536" are refused, as is
  // "vk065" for its leading zero.
  if (!rest.starts_with("vk") || !ParseWhole(rest.substr(2), code) || code < 1 || code > 0xFFFF)
    return false;
  // A named key has one spelling.
  for (const Name& n : kNames)
    if (!n.text.empty() && n.key == code) return false;
  key = static_cast<std::uint16_t>(code);
  shift = flags;
  return true;
}

std::vector<KeyEvent> ParseKeyScript(std::istream& in) {
  std::vector<KeyEvent> events;
  // A key script has no size limit of its own: only its lines have.
  LineReader lines(in, "key script", static_cast<std::size_t>(-1));
  for (std::string line; lines.Next(line);) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;  // blank or comment
    if (words.size() != 2) lines.Fail("expected \"FRAME KEY\"");
    KeyEvent event{};
    if (const std::string why = ParseEvent(words[0], words[1], event); !why.empty())
      lines.Fail(why);
    events.push_back(event);
  }
  // A script may list its frames in any order, unlike a replay. The sort is stable, so that
  // presses on one frame keep the order they have in the file.
  std::stable_sort(events.begin(), events.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.Frame < b.Frame; });
  return events;
}

// ReadReplay takes the result only if Events are in frame order with none past Frames, and
// GameVersion is one printable word without a #, at most 64 bytes long. The header lines must keep
// the order of kVersion2.
std::string WriteReplay(const Replay& replay) {
  // Always this build's version: an older replay read in is written out in it, its meaning kept.
  std::string text = "vondrelix-replay " + std::to_string(kReplayVersion) + '\n';
  text += "game " + replay.GameVersion + '\n';
  text += "seed " + std::to_string(replay.Seed) + '\n';
  text += "depth " + std::to_string(replay.Depth) + '\n';
  text += "switch-depths " + std::to_string(replay.SwitchDepths[0]) + ' ' +
          std::to_string(replay.SwitchDepths[1]) + '\n';
  text += "frames " + std::to_string(replay.Frames) + '\n';
  for (const KeyEvent& event : replay.Events) text += EventLine(event);
  text += "end\n";
  return text;
}

Replay ReadReplay(std::istream& in) {
  LineReader lines(in, "replay", kMaxReplayBytes);
  std::string line;
  if (!lines.Next(line) || !line.starts_with("vondrelix-replay "))
    throw std::runtime_error("not a Vondrelix replay (it does not start \"vondrelix-replay\")");
  Replay replay;
  long long version = 0;
  // 17 is the length of "vondrelix-replay " with its space. All the rest of the line must be the
  // number, so not even a # comment may follow it.
  const std::string versionText = line.substr(17);
  if (!ParseWhole(versionText, version) || version < 1)
    lines.Fail("bad format version " + Quoted(versionText));
  if (version < kOldestReplayVersion || version > kReplayVersion) {
    lines.Fail("format version " + std::to_string(version) + " (this build reads versions " +
               std::to_string(kOldestReplayVersion) + " to " + std::to_string(kReplayVersion) +
               ")");
  }
  replay.Version = static_cast<int>(version);
  // Version 1 has no switch depths: every switch gave the runner's 24 bits.
  replay.SwitchDepths = kVersion1SwitchDepths;

  // The header's fields, each once and in this order, then the presses, then "end".
  enum Field { kGame, kSeed, kDepth, kSwitchDepths, kFrames };
  static constexpr std::pair<Field, const char*> kVersion2[] = {{kGame, "game"},
                                                                {kSeed, "seed"},
                                                                {kDepth, "depth"},
                                                                {kSwitchDepths, "switch-depths"},
                                                                {kFrames, "frames"}};
  static constexpr std::pair<Field, const char*> kVersion1[] = {
      {kGame, "game"}, {kSeed, "seed"}, {kDepth, "depth"}, {kFrames, "frames"}};
  const std::span<const std::pair<Field, const char*>> fields =
      version == 1 ? std::span<const std::pair<Field, const char*>>(kVersion1)
                   : std::span<const std::pair<Field, const char*>>(kVersion2);
  // Index of the header field expected next. Once it reaches fields.size(), lines are read as
  // presses or "end".
  std::size_t field = 0;
  bool ended = false;
  while (lines.Next(line)) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    // Blank and comment lines were skipped above, so those may still follow "end".
    if (ended) lines.Fail("something after the \"end\" line");
    if (field < fields.size()) {
      const bool pair = fields[field].first == kSwitchDepths;
      if (words[0] != fields[field].second || words.size() != (pair ? 3u : 2u)) {
        lines.Fail(std::string("expected \"") + fields[field].second +
                   (pair ? " ODD EVEN\"" : " VALUE\""));
      }
      const std::string& value = words[1];
      long long number = 0;
      // Parsed for whichever field this is; "game" ignores the outcome, since its value need not
      // be a number.
      const bool isNumber = ParseWhole(value, number);
      switch (fields[field++].first) {
        case kGame:
          // PrintableText changes control characters and bytes that are not UTF-8, so only a
          // version that can be shown as it stands gets through.
          if (value.size() > 64 || PrintableText(value) != value)
            lines.Fail("bad game version " + Quoted(value));
          replay.GameVersion = value;
          break;
        case kSeed:
          if (!isNumber || number < 0 || number > 0xFFFFFFFFLL)
            lines.Fail("bad seed " + Quoted(value));
          replay.Seed = static_cast<std::uint32_t>(number);
          break;
        case kDepth:
          if (!isNumber || (number != 16 && number != 24))
            lines.Fail("depth " + Quoted(value) + " is not 16 or 24");
          replay.Depth = static_cast<int>(number);
          break;
        case kSwitchDepths:
          // words[1] is the ODD depth and goes to index 0, words[2] the EVEN one to index 1, the
          // order WriteReplay uses.
          for (std::size_t i = 0; i < 2; ++i) {
            long long bits = 0;
            if (!ParseWhole(words[1 + i], bits) || (bits != 16 && bits != 24))
              lines.Fail("switch depth " + Quoted(words[1 + i]) + " is not 16 or 24");
            replay.SwitchDepths[i] = static_cast<int>(bits);
          }
          break;
        case kFrames:
          // Zero frames are allowed. No press can follow then, as the lowest press frame is 1.
          if (!isNumber || number < 0 || number > kMaxReplayFrames)
            lines.Fail("bad frame count " + Quoted(value));
          replay.Frames = number;
          break;
      }
      continue;
    }
    // Reached only with the header complete; an earlier "end" fails above as the wrong field.
    if (words.size() == 1 && words[0] == "end") {
      ended = true;
      continue;
    }
    if (words.size() != 2) lines.Fail("expected \"FRAME KEY\" or \"end\"");
    KeyEvent event{};
    if (const std::string why = ParseEvent(words[0], words[1], event); !why.empty())
      lines.Fail(why);
    // Equal frames pass, so 5, 5, 7 is accepted and 7, 5 is not. Nothing is sorted here: a replay
    // out of order is refused.
    if (!replay.Events.empty() && event.Frame < replay.Events.back().Frame) {
      lines.Fail("frame " + std::to_string(event.Frame) + " comes after frame " +
                 std::to_string(replay.Events.back().Frame));
    }
    // A press numbered N comes before frame N is run, so N may equal Frames but not exceed it.
    if (event.Frame > replay.Frames) {
      lines.Fail("a press before frame " + std::to_string(event.Frame) + " of " +
                 std::to_string(replay.Frames));
    }
    replay.Events.push_back(event);
  }
  if (field < fields.size())
    lines.Fail(std::string("the file ends before its \"") + fields[field].second + "\" line");
  if (!ended) lines.Fail("the file ends before its \"end\" line (cut short?)");
  return replay;
}

void Recorder::Press(std::uint16_t key, TShiftState shift) {
  // After the first press that did not fit, later ones are dropped too, even shorter ones, so the
  // events kept have no gap.
  if (cutBefore_) return;
  // A press belongs to the frame about to run: after 10 frames it is numbered 11. Only the three
  // modifiers a key name can spell are kept, so the event survives being written and read.
  const KeyEvent event{frames_ + 1, key,
                       static_cast<TShiftState>(shift & (ssShift | ssAlt | ssCtrl))};
  // Room kept for the header, whose longest is a few lines of at most a hundred bytes.
  const std::size_t line = EventLine(event).size();
  if (bytes_ + line > kMaxReplayBytes - 1024) {
    cutBefore_ = event.Frame;
    return;
  }
  bytes_ += line;
  events_.push_back(event);
}

std::optional<Replay> Recorder::Snapshot(long long uptoFrame) const {
  uptoFrame = std::clamp<long long>(uptoFrame, 0, frames_);
  // With the first lost press at frame 50, a snapshot up to 49 is still complete, while one up to
  // 50 would lack it and gives nothing.
  if (cutBefore_ && *cutBefore_ <= uptoFrame) return std::nullopt;
  if (uptoFrame > kMaxReplayFrames) return std::nullopt;
  Replay replay;
  replay.Seed = seed_;
  replay.Depth = depth_;
  replay.SwitchDepths = switchDepths_;
  replay.Frames = uptoFrame;
  // Finds the first event past uptoFrame, so presses on that frame are included: of frames 3, 5,
  // 5, 8 a snapshot up to 5 takes the first three. The search relies on events_ being in frame
  // order.
  const auto end =
      std::upper_bound(events_.begin(), events_.end(), uptoFrame,
                       [](long long frame, const KeyEvent& event) { return frame < event.Frame; });
  replay.Events.assign(events_.begin(), end);
  return replay;
}

}  // namespace vx
