// The window and the application object, in the shape the game's handlers expect.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "display/geometry.h"

namespace vx {

class TObject {
 public:
  virtual ~TObject() = default;
};

enum TBorderStyle { bsNone, bsSingle, bsSizeable };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TShiftFlag : unsigned { ssShift = 1u, ssAlt = 2u, ssCtrl = 4u };
using TShiftState = unsigned;

// The window's normal position and client size and whether it was maximised, kept across a
// full-screen period by the display switch.
struct TWindowPlacement {
  int Left = 0;
  int Top = 0;
  int Width = kFieldWidth;
  int Height = kFieldHeight;
  bool Maximized = false;
};

// The real window behind the form; absent in tests and headless runs.
class FormWindow {
 public:
  virtual ~FormWindow() = default;
  virtual TWindowPlacement GetPlacement() = 0;
  // Takes effect when the window next leaves full screen.
  virtual void SetPlacement(const TWindowPlacement& placement) = 0;
  // Shows the form's caption, cursor (over the drawing surface) and border style; the border
  // takes effect only outside full screen.
  virtual void SyncWindow(const std::string& caption, int cursor, TBorderStyle border) = 0;
};

inline constexpr int crDefault = 0;
inline constexpr int crNone = -1;

// Virtual-key codes of the keys the game handles.
inline constexpr std::uint16_t VK_RETURN = 13;
inline constexpr std::uint16_t VK_ESCAPE = 27;
inline constexpr std::uint16_t VK_SPACE = 32;
inline constexpr std::uint16_t VK_LEFT = 37;
inline constexpr std::uint16_t VK_RIGHT = 39;
inline constexpr std::uint16_t VK_UP = 38;
inline constexpr std::uint16_t VK_DOWN = 40;

// The title of an executable: its file name without the folder, cut at the first dot, with
// every ASCII letter after the first lower-cased ("/opt/VONDRELIX.x86_64" gives "Vondrelix").
std::string TitleFromExeName(std::string_view path);

// The application title: set by the program from its file's name at start (empty in programs
// that never set it, such as the headless runner).
const std::string& ApplicationTitle();
void SetApplicationTitle(std::string title);

}  // namespace vx
