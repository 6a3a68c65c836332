// The floating-point setting the game runs under: every x87 exception masked, so a faulty
// operation gives a NaN or an infinity instead of a trap.
#pragma once

#include <cstdint>

namespace vx {

// All six exception masks, 64-bit precision, round to nearest, infinity-control bit set.
inline constexpr std::uint16_t kGameFpuControlWord = 0x133F;

#if defined(__i386__) || defined(__x86_64__)
inline constexpr bool kHasX87 = true;

inline std::uint16_t ReadFpuControlWord() {
  std::uint16_t word = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(word));
  return word;
}

// Clears the pending exception flags first: a word that unmasks one whose flag is already set
// would trap at the next x87 instruction.
inline void WriteFpuControlWord(std::uint16_t word) {
  __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(word));
}
#else
// Elsewhere the platform's default already masks these exceptions.
inline constexpr bool kHasX87 = false;
inline std::uint16_t ReadFpuControlWord() {
  return 0;
}
inline void WriteFpuControlWord(std::uint16_t) {}
#endif

// Loads the game's control word for its lifetime and puts the earlier word back at the end.
// The program holds one from before the main window is made until after it is gone.
class FpuControlScope {
 public:
  FpuControlScope() : saved_(ReadFpuControlWord()) { WriteFpuControlWord(kGameFpuControlWord); }
  ~FpuControlScope() { WriteFpuControlWord(saved_); }
  FpuControlScope(const FpuControlScope&) = delete;
  FpuControlScope& operator=(const FpuControlScope&) = delete;

  std::uint16_t SavedWord() const { return saved_; }

 private:
  std::uint16_t saved_;
};

}  // namespace vx
