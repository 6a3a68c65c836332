// The main window's display-side handlers: start-up, keys, close, and the surface's and the
// frame clock's events.
#include "game/mainform.h"

#include "display/cmdline.h"
#include "game/playfield.h"
#include "game/sound_steps.h"
#include "game/state.h"

namespace vx {

// Ties the surface, the frame clock and the keys to the shared game state. The surface's own
// events switch the clock on and off, so bringing the surface down also stops the frames.
// FormCreate leaves the surface down; GameHost raises it afterwards, once it has applied its
// options.
TMainForm* MainForm = nullptr;

TMainForm::TMainForm() {
  DXDraw.OnInitialize = [this] { DXDrawInitialize(this); };
  DXDraw.OnFinalize = [this] { DXDrawFinalize(this); };
  DXDraw.SetImageList(&ImageList);
  DXTimer.OnTimer = [this](TObject* sender, std::int32_t lagCount) {
    DXTimerTimer(sender, lagCount);
  };
  DXTimer.OnActivate = [this](TObject* sender) { DXTimerActivate(sender); };
  DXTimer.OnDeactivate = [this](TObject* sender) { DXTimerDeactivate(sender); };
}

TMainForm::~TMainForm() {
  // The surface goes down while the clock and the pictures it reaches still exist.
  DXDraw.Finalize();
  // Unhooked because DXDraw, declared first, is destroyed last, after the clock and pictures these
  // refer to.
  DXDraw.OnInitialize = nullptr;
  DXDraw.OnFinalize = nullptr;
  DXDraw.SetImageList(nullptr);
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::SyncWindow() {
  if (Window != nullptr) Window->SyncWindow(Caption, Cursor, BorderStyle);
}

void TMainForm::FormCreate(TObject*) {
  Caption = "Vondrelix";
  const std::uint16_t DriverIndex = DriverIndexFromArguments(Arguments);
  // A sound failure only requests a close; the remaining set-up still runs, and GameHost::Start
  // checks the request afterwards.
  StartSound(DriverIndex);
  DXDraw.Display.Width = kFieldWidth;
  DXDraw.Display.Height = kFieldHeight;
  DXDraw.Display.BitCount = 16;
  DXDraw.Options.Include(doFullScreen);
  Randomize();
  BorderStyle = bsNone;
  Cursor = crNone;
  JetX = 400;
  // The first frame moves this from 640 to 639, so the two sea copies are drawn at -1 and 639.
  SeaX = kFieldWidth;
  HenCount = 3;
  // Needs the seed and HenCount set first. Level is still 0 after a reset, but 0 / 3 and 1 / 3 are
  // both 0, so speeds are 1 to 5 either way.
  SpawnHens();
  Level = 1;
  PhaseTimer = 200;
  IntroActive = true;
}

void TMainForm::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) Close();
  if (Key == VK_LEFT) JetHeading = false;
  if (Key == VK_RIGHT) JetHeading = true;
  if (Key == VK_SPACE) ReleaseBomb();
  if (Key == VK_RETURN && (Shift & ssAlt) != 0) SwitchDisplay();
}

void TMainForm::SwitchDisplay() {
  DXDraw.Finalize();
  if (DXDraw.Options.Contains(doFullScreen)) {
    // False on the first switch after a full-screen start, when there is no earlier placement to
    // restore.
    if (PlacementStored) {
      if (Window != nullptr) Window->SetPlacement(StoredPlacement);
      PlacementStored = false;
    }
    Cursor = crDefault;
    BorderStyle = bsSizeable;
    DXDraw.Options.Exclude(doFullScreen);
  } else {
    // Read before the border changes, so the next switch back restores the windowed position.
    StoredPlacement = Window != nullptr ? Window->GetPlacement() : TWindowPlacement{};
    PlacementStored = true;
    Cursor = crNone;
    BorderStyle = bsNone;
    DXDraw.Options.Include(doFullScreen);
  }
  DXDraw.Display.Width = kFieldWidth;
  DXDraw.Display.Height = kFieldHeight;
  DXDraw.Display.BitCount = 24;
  // The window takes its new border and cursor before the surface comes up in it.
  SyncWindow();
  DXDraw.Initialize();
}

void TMainForm::FormClose(TObject*, TCloseAction&) {
  ShutDownSound();
}

void TMainForm::DXDrawInitialize(TObject*) {
  DXTimer.SetEnabled(true);
}

void TMainForm::DXDrawFinalize(TObject*) {
  DXTimer.SetEnabled(false);
}

void TMainForm::DXTimerActivate(TObject*) {
  // Changes only the text; the window shows it at the next SyncWindow, which GameHost::Tick calls
  // before the clock.
  Caption = ApplicationTitle();
}

void TMainForm::DXTimerDeactivate(TObject*) {
  Caption = ApplicationTitle() + " [Pause]";
}

}  // namespace vx
