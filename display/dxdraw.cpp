// The drawing surface's life: up, down, lost and restored; the can-draw test and the flip.
#include "display/dxdraw.h"

#include <cstdio>

#include "display/sprites.h"

namespace vx {

std::string DisplayModeError(int width, int height, int bitCount) {
  char text[96];
  std::snprintf(text, sizeof text, "Display mode cannot be changed (%dx%d %dbit)", width, height,
                bitCount);
  return text;
}

TDXDraw::TDXDraw() = default;

TDXDraw::~TDXDraw() {
  Finalize();
}

void TDXDraw::Initialize() {
  // Every call after the first is a display switch's, whether or not its display comes up.
  std::optional<int> switched;
  if (begun_ && SwitchDepths) switched = (*SwitchDepths)[switches_ % 2];
  if (begun_) ++switches_;
  begun_ = true;
  Finalize();
  if (backend_ == nullptr) return;
  DisplayRequest request;
  request.FullScreen = Options.Contains(doFullScreen);
  request.Width = Display.Width;
  request.Height = Display.Height;
  request.BitCount = Display.BitCount;
  request.SurfaceWidth = SurfaceWidth;
  request.SurfaceHeight = SurfaceHeight;

  changing_ = true;
  int width = 0, height = 0;
  std::string error;
  if (!backend_->Open(request, width, height, error)) {
    changing_ = false;
    backend_->ShowError(error);
    return;
  }
  const int depth = NextDepth            ? *NextDepth
                    : switched           ? *switched
                    : request.FullScreen ? Display.BitCount
                                         : backend_->WindowBitCount();
  NextDepth.reset();
  surface_.Create(width, height, depth);
  canvas_.Attach(&surface_);
  if (imageList_ != nullptr) imageList_->PrepareCopies(surface_);
  initialized_ = true;
  changing_ = false;
  if (OnInitialize) OnInitialize();
}

void TDXDraw::Finalize() {
  if (!initialized_) return;
  changing_ = true;
  if (OnFinalize) OnFinalize();
  canvas_.Release();
  canvas_.Attach(nullptr);
  if (imageList_ != nullptr) imageList_->DropCopies();
  surface_.Destroy();
  if (backend_ != nullptr) backend_->Close();
  initialized_ = false;
  changing_ = false;
}

bool TDXDraw::CanDraw() {
  if (!initialized_ || changing_ || backend_ == nullptr) return false;
  if (!backend_->Lost()) return true;
  if (!backend_->Restore()) return false;
  // Restored buffers come back black; the pictures are prepared again for them.
  FillSurface(surface_, 0);
  if (imageList_ != nullptr) imageList_->PrepareCopies(surface_);
  return true;
}

bool TDXDraw::Flip() {
  if (!initialized_ || changing_ || backend_ == nullptr || backend_->Lost()) return false;
  canvas_.Release();
  shown_ = backend_->Present(surface_);
  everShown_ = everShown_ || shown_;
  // The font is made after the first frame is on the screen, not before it.
  if (GlyphsInFlip) canvas_.MakeGlyphs();
  return shown_;
}

void TDXDraw::MakeGlyphs() {
  if (everShown_) canvas_.MakeGlyphs();
}

}  // namespace vx
