// A display in memory alone, for the headless game and the tests.
#pragma once

#include <string>
#include <vector>

#include "display/dxdraw.h"
#include "display/geometry.h"

namespace vx {

// A display in memory alone: frames are kept, not shown. Tests and the headless runner use it;
// they can make it lose its buffers and refuse modes.
class HeadlessBackend : public DisplayBackend {
 public:
  bool Open(const DisplayRequest& request, int& surfaceWidth, int& surfaceHeight,
            std::string& error) override;
  void Close() override { open_ = false; }
  bool Lost() override { return lost_; }
  bool Restore() override { return open_ && !lost_; }
  bool Present(const TSurface&) override {
    ++presented;
    return true;
  }
  void ShowError(const std::string& message) override { errors.push_back(message); }

  void SetLost(bool lost) { lost_ = lost; }
  bool IsOpen() const { return open_; }

  // Largest full-screen mode on offer; 0 x 0 means no full-screen mode at all.
  int MaxModeWidth = kFieldWidth;
  int MaxModeHeight = kFieldHeight;
  long presented = 0;
  std::vector<std::string> errors;

 private:
  bool open_ = false;
  bool lost_ = false;
};

}  // namespace vx
