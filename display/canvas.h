// Text on the frame surface: the surface's text context, with the few settings the game uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace vx {

class TSurface;

enum TBrushStyle { bsSolid, bsClear };
inline constexpr std::uint32_t clBlack = 0x000000;
inline constexpr std::uint32_t clWhite = 0xFFFFFF;

class TCanvas {
 public:
  TCanvas();
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  struct {
    TBrushStyle Style = bsSolid;
    std::uint32_t Color = clWhite;  // 0xRRGGBB
  } Brush;
  struct {
    std::uint32_t Color = clBlack;  // 0xRRGGBB
    int Size = 8;                   // points, at 96 pixels per inch
  } Font;

  // Writes text with the top-left of its character cell at (x, y); the first write of a
  // frame takes hold of the surface.
  void TextOut(int x, int y, std::string_view text);
  // Gives the surface back; does nothing when not held.
  void Release();
  // Makes the glyphs of the size now set, once, so that the first text written in a later frame
  // (the level banner) loads and allocates nothing.
  void MakeGlyphs();
  bool Held() const { return held_; }

  // The surface the context belongs to (set by the drawing surface when it comes up).
  void Attach(TSurface* surface);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  TSurface* surface_ = nullptr;
  bool held_ = false;
};

}  // namespace vx
