// The headless game.
#include "platform/headless/headless.h"

#include "platform/drawing.h"

namespace vx {

namespace {

HostOptions Fixed(std::uint32_t seed, int depth, std::array<int, 2> switchDepths) {
  HostOptions options;
  options.Depth = depth;
  options.SwitchDepths = switchDepths;
  options.Seed = seed;
  return options;
}

}  // namespace

HeadlessGame::Drawing::Drawing() {
  InstallPlatformDrawing();
}

HeadlessGame::HeadlessGame(std::uint32_t seed, int depth, std::array<int, 2> switchDepths)
    : host_(HostParts{backend_, sound_, nullptr, nullptr}, Fixed(seed, depth, switchDepths)) {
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

}  // namespace vx
