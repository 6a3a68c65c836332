// The frame: one call of the frame clock builds a whole frame from the white fill and the
// game state, runs the phase machine (intro, play, level break) and presents the result.
#include <algorithm>
#include <charconv>

#include "game/mainform.h"
#include "game/playfield.h"
#include "game/sound_steps.h"
#include "game/state.h"

namespace vx {

namespace {
constexpr std::int32_t kLevelBreakFrames = 100;
}  // namespace

void TMainForm::DXTimerTimer(TObject* /*Sender*/, std::int32_t /*LagCount*/) {
  // A call that cannot draw is not a frame: nothing advances.
  if (!DXDraw.CanDraw()) return;
  ++FramesRun;
  TSurface& surface = DXDraw.Surface();
  FillSurface(surface, 0xFFFFFF);

  if (IntroActive) {
    --PhaseTimer;
    if (PhaseTimer < 0) {
      IntroActive = false;
      StartMusic();
    }
    DrawPicture(surface, ImageList.PictureAt(kIntroPicture), kIntroX, kIntroY, 0);
  } else {
    namrdnislunce();
    DrawPicture(surface, ImageList.PictureAt(kDesertPicture), 0, kDesertY, 0);
    udelejmimore();
    if (!LevelBreakActive) {
      flusnitamslipky();
      if (ExplosionActive) vybuch();
      obsluzbombu();
      obsluzletadlo();
      if (AllHensDead()) {
        ++Level;
        LevelBreakActive = true;
        LevelBreakTimer = kLevelBreakFrames;
      }
    } else {
      if (ExplosionActive) vybuch();
      --LevelBreakTimer;
      if (LevelBreakTimer < 1) {
        LevelBreakActive = false;
        // The table holds 20 hens: from level 34 on the flock stays 20 strong.
        HenCount = std::min<std::int32_t>(Level / 2 + 3, kHenSlots);
        SpawnHens();
      }
    }
  }

  TCanvas& canvas = DXDraw.SurfaceCanvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = clBlack;
  canvas.Font.Size = 22;
  if (LevelBreakActive) {
    char banner[32] = "LEVEL : ";
    const auto end = std::to_chars(banner + 8, banner + sizeof banner, Level).ptr;
    canvas.TextOut(kBannerX, kBannerY,
                   std::string_view(banner, static_cast<std::size_t>(end - banner)));
  }
  DXDraw.ReleaseSurfaceCanvas();
  DXDraw.Flip();
}

}  // namespace vx
