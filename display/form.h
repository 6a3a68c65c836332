// The window and the application object, in the shape the game's handlers expect.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

class TObject {
 public:
  virtual ~TObject() = default;
};

enum TBorderStyle { bsNone, bsSingle, bsSizeable };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TShiftFlag : unsigned { ssShift = 1u, ssAlt = 2u, ssCtrl = 4u };
using TShiftState = unsigned;

inline constexpr int crDefault = 0;
inline constexpr int crNone = -1;

// Virtual-key codes of the keys the game handles.
inline constexpr std::uint16_t VK_RETURN = 13;
inline constexpr std::uint16_t VK_ESCAPE = 27;
inline constexpr std::uint16_t VK_SPACE = 32;
inline constexpr std::uint16_t VK_LEFT = 37;
inline constexpr std::uint16_t VK_RIGHT = 39;

}  // namespace vx
