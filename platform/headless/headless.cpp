// The headless game and the key scripts of the runner.
#include "platform/headless/headless.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "platform/drawing.h"
#include "port/actions.h"
#include "port/options.h"

namespace vx {

namespace {

HostOptions Fixed(std::uint32_t seed, int depth) {
  HostOptions options;
  options.Depth = depth;
  options.Seed = seed;
  return options;
}

}  // namespace

HeadlessGame::Drawing::Drawing() {
  InstallPlatformDrawing();
}

HeadlessGame::HeadlessGame(std::uint32_t seed, int depth)
    : host_(HostParts{backend_, sound_, nullptr, nullptr}, Fixed(seed, depth)) {
  if (host_.Start()) return;
  CloseIfAsked();
}

// The window closes as soon as it is asked to, as the program's does after the handler returns.
void HeadlessGame::CloseIfAsked() {
  if (host_.Closing()) host_.Finish();
}

void HeadlessGame::Press(std::uint16_t key, TShiftState shift) {
  host_.Press(key, shift);
  CloseIfAsked();
}

bool HeadlessGame::Tick() {
  const bool open = host_.Tick(++clockMs_);
  CloseIfAsked();
  return open;
}

namespace {

// The game's keys by the action table's script names; "enter" is Enter without Alt, which is no
// action of its own (the game ignores it, and scripts show that it does).
bool KeyFromName(const std::string& name, std::uint16_t& key, TShiftState& shift) {
  if (name == "enter") {
    key = VK_RETURN;
    shift = 0;
    return true;
  }
  for (const ActionInfo& action : kActionTable) {
    if (!action.Script.empty() && name == action.Script) {
      key = action.GameKey;
      shift = action.GameShift;
      return true;
    }
  }
  return false;
}

// One line into line, without its end; false at the end of the text. A line past the limit or a
// failed read ends the script with an error rather than passing for its end.
bool ReadScriptLine(std::istream& in, std::string& line, int number) {
  line.clear();
  const auto fail = [&](const std::string& why) {
    throw std::runtime_error("key script line " + std::to_string(number) + ": " + why);
  };
  char c = 0;
  while (in.get(c)) {
    if (c == '\n') return true;
    if (line.size() == kMaxKeyScriptLine)
      fail("longer than " + std::to_string(kMaxKeyScriptLine) + " bytes");
    line += c;
  }
  if (in.bad() || !in.eof()) fail("the file could not be read");
  return !line.empty();
}

}  // namespace

std::vector<KeyEvent> ParseKeyScript(std::istream& in) {
  std::vector<KeyEvent> events;
  std::string line;
  for (int number = 1; ReadScriptLine(in, line, number); ++number) {
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string frameText, keyText, extra;
    if (!(words >> frameText)) continue;  // blank or comment
    const auto fail = [&](const std::string& why) {
      throw std::runtime_error("key script line " + std::to_string(number) + ": " + why);
    };
    // A word is quoted short and printable: a script can hold any bytes.
    const auto quoted = [](const std::string& word) {
      std::string text(1, '"');
      text += PrintableText(word, 40);
      text += '"';
      return text;
    };
    if (!(words >> keyText) || (words >> extra)) fail("expected \"FRAME KEY\"");
    long long frame = 0;
    std::size_t used = 0;
    try {
      frame = std::stoll(frameText, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != frameText.size() || frame < 1) fail("bad frame number " + quoted(frameText));
    KeyEvent event{frame, 0, 0};
    if (!KeyFromName(keyText, event.Key, event.Shift)) fail("unknown key " + quoted(keyText));
    events.push_back(event);
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.Frame < b.Frame; });
  return events;
}

}  // namespace vx
