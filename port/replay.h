// Replays: a seed, a depth and the game's key presses by frame, as plain text that the headless
// runner, the game and the page all read and write (docs/replay-format.md). The runner's key
// scripts are the same lines without the header.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "display/form.h"

namespace vx {

struct KeyEvent {
  long long Frame;  // handled after frame Frame - 1, before frame Frame
  std::uint16_t Key;
  TShiftState Shift;
};

// The longest line a key script or a replay may have, in bytes (a line of events is a few dozen).
inline constexpr std::size_t kMaxKeyScriptLine = 4096;
// The largest replay file, in bytes: hours of presses, and still read in a moment.
inline constexpr std::size_t kMaxReplayBytes = 4u << 20;
// The format this build writes; it reads this one and every one before it.
inline constexpr int kReplayVersion = 2;
inline constexpr int kOldestReplayVersion = 1;
// The depths the odd and the even display switches give in a version 1 replay: the runner's, as
// it always played them.
inline constexpr std::array<int, 2> kVersion1SwitchDepths{24, 24};
// The most frames a replay may hold: about a year at 60 a second.
inline constexpr long long kMaxReplayFrames = 2'000'000'000;

// The game's version, written into every replay (the frames are the same only within one).
extern const char kGameVersion[];

// "left", "alt+enter", "ctrl+shift+space", or "vk65" for a key without a name.
std::string KeyName(std::uint16_t key, TShiftState shift);
// The reverse of KeyName; false for anything it would not write.
bool KeyFromName(const std::string& name, std::uint16_t& key, TShiftState& shift);

// One event a line, "FRAME KEY"; blank lines and # comments allowed. Throws std::runtime_error
// naming the line of the first bad one (quoting at most 40 bytes of it, control bytes escaped),
// of a line longer than kMaxKeyScriptLine, or of a failed read.
std::vector<KeyEvent> ParseKeyScript(std::istream& in);

struct Replay {
  int Version = kReplayVersion;
  std::string GameVersion = kGameVersion;
  std::uint32_t Seed = 0;
  int Depth = 16;
  // The frame surface's depth after the first, third, ... display switch and after the second,
  // fourth, ...: 24 into full screen, the recording desktop's (16 or 24) into a window.
  std::array<int, 2> SwitchDepths = kVersion1SwitchDepths;
  long long Frames = 0;  // the frames to play; every press comes before one of them
  std::vector<KeyEvent> Events;
};

// The replay as text in this build's version (whatever Version says), ending with its "end" line.
std::string WriteReplay(const Replay& replay);
// Reads one replay. Throws std::runtime_error with a one-line message for anything else: another
// file, a version this build does not read, a bad or misplaced line, presses out of frame order
// or after the last frame, a line over kMaxKeyScriptLine or a file over kMaxReplayBytes, a file
// cut short before its "end" line, or a failed read.
Replay ReadReplay(std::istream& in);

// Takes down the game's key presses as the game is handed them, by the game frame each comes
// before, so that the run so far can be written out at any frame.
class Recorder {
 public:
  Recorder(std::uint32_t seed, int depth, std::array<int, 2> switchDepths)
      : seed_(seed), depth_(depth), switchDepths_(switchDepths) {}

  // A key press as GameHost::Press receives it, before the game frame to come.
  void Press(std::uint16_t key, TShiftState shift);
  // A game frame has run. The passes a pause holds, and the calls that could not draw, are none.
  void Frame() { ++frames_; }
  long long Frames() const { return frames_; }
  // False once a press was dropped: the run is too long for a file from then on.
  bool Whole() const { return !cutBefore_; }

  // The run up to and including frame uptoFrame (at most Frames()): the presses before frames
  // 1 to uptoFrame. None once presses were dropped before then: a file holds only so many.
  std::optional<Replay> Snapshot(long long uptoFrame) const;
  std::optional<Replay> Snapshot() const { return Snapshot(frames_); }

 private:
  std::uint32_t seed_;
  int depth_;
  std::array<int, 2> switchDepths_;
  long long frames_ = 0;
  std::vector<KeyEvent> events_;
  std::size_t bytes_ = 0;               // the events' lines as written
  std::optional<long long> cutBefore_;  // the frame of the first press that did not fit
};

}  // namespace vx
