// The main window: its components, its event handlers (start-up, keys, close, surface and clock
// events) and the game's per-frame steps. The handlers are in mainform.cpp, the frame and the
// steps in the other files of game/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/dxdraw.h"
#include "display/dxtimer.h"
#include "display/form.h"
#include "display/sprites.h"

namespace vx {

class TMainForm : public TObject {
 public:
  TMainForm();
  ~TMainForm() override;

  TDXDraw DXDraw;
  TDXTimer DXTimer;
  TDXImageList ImageList;

  // Window settings.
  std::string Caption = "Vondrelix";
  TBorderStyle BorderStyle = bsSingle;
  int Cursor = crDefault;  // over DXDraw
  bool CloseRequested = false;
  // The frames the clock has run: the calls that could not draw are none (replays count these).
  long long FramesRun = 0;
  FormWindow* Window = nullptr;  // null when headless
  TWindowPlacement StoredPlacement;
  bool PlacementStored = false;
  // The plain arguments it was started with: the sound driver index is read from them.
  std::vector<std::string> Arguments;

  // Asks the window to close; takes effect once the running handler or frame has returned.
  void Close() { CloseRequested = true; }
  // Carries the caption, cursor and border style over to the real window, if there is one.
  void SyncWindow();

  // Handlers.
  void FormCreate(TObject* Sender);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void DXDrawInitialize(TObject* Sender);
  void DXDrawFinalize(TObject* Sender);
  void DXTimerActivate(TObject* Sender);
  void DXTimerDeactivate(TObject* Sender);
  // Alt+Enter: between full screen and a window.
  void SwitchDisplay();

  // Space: a bomb under the jet's centre, unless one is falling (bomb.cpp).
  void ReleaseBomb();

  // The frame and its steps.
  void DXTimerTimer(TObject* Sender, std::int32_t LagCount);
  void obsluzletadlo();    // jet
  void obsluzbombu();      // bomb, ending with the hit test
  void flusnitamslipky();  // hens
  void detnikolize();      // hit test
  void vybuch();           // explosion
  void namrdnislunce();    // sun
  void udelejmimore();     // sea
};

extern TMainForm* MainForm;

// Routines of the main window's module that need no window.
void SpawnHens();
bool AllHensDead();
// The hens in use: HenCount's low 16 bits, never more than the table holds.
int FlockSize();

}  // namespace vx
