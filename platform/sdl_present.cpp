// Presenting the frame scaled into the window, by the window surface or an SDL renderer.
#include "platform/sdl_present.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/system.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace vx {
namespace {

// Shows the frame's picture, its black bars and a message layer in an SDL window by one of two
// routes that ChoosePresenter picks at the start. SurfacePresenter scales changed rectangles on
// the CPU into the window surface and sends only those, while RendererPresenter uploads them to a
// texture and has the renderer redraw the whole window. Both rely on a change finder that
// remembers earlier frames, so its memory has to be reset whenever the pixels it describes are
// lost. The message comes from OverlayNow in both routes and goes on after the picture.
bool IsXrgb(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu;
}

SDL_Rect ToSdl(const Rect& r) {
  return SDL_Rect{r.X, r.Y, r.Width, r.Height};
}

// Unscaled ignores the output size, so the rectangle may reach past a smaller window.
Rect PlaceFor(int outputWidth, int outputHeight, const PresentLayout& layout) {
  if (layout.Unscaled) return Rect{0, 0, layout.PictureWidth, layout.PictureHeight};
  return DestinationRect(outputWidth, outputHeight, layout.PictureWidth, layout.PictureHeight,
                         layout.Mode);
}

bool SameLayout(const PresentLayout& a, const PresentLayout& b) {
  return a.PictureWidth == b.PictureWidth && a.PictureHeight == b.PictureHeight &&
         a.Mode == b.Mode && a.Unscaled == b.Unscaled;
}

// A new window surface is fresh shared memory: on a virtual machine every first touch of a page
// costs microseconds, and a full-screen surface has thousands. Asking the system to map them all
// at once costs well under half of touching them one by one.
void MapAllPages(SDL_Surface* surface) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  if (surface->pixels == nullptr || surface->h <= 0) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(surface->pixels) & ~(page - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(surface->pixels) +
                             static_cast<std::uintptr_t>(surface->pitch) * surface->h;
  // Only a hint: where the kernel refuses (older than 5.14), the pages come one by one as before.
  madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
  (void)surface;
#endif
}

// Each rectangle sent is a request of its own, which costs the program about as much as the X
// server's copying of a few thousand pixels: neighbours (in reading order) are sent as one box
// where that box has at most that many pixels more than the two.
constexpr long kMergeSlack = 3000;

long Area(const SDL_Rect& r) {
  return static_cast<long>(r.w) * r.h;
}

void MergeForSending(std::vector<SDL_Rect>& rects) {
  if (rects.size() < 2) return;
  std::sort(rects.begin(), rects.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  std::size_t kept = 0;
  for (std::size_t i = 1; i < rects.size(); ++i) {
    SDL_Rect& box = rects[kept];
    SDL_Rect both;
    SDL_UnionRect(&box, &rects[i], &both);
    if (Area(both) <= Area(box) + Area(rects[i]) + kMergeSlack)
      box = both;
    else
      rects[++kept] = rects[i];
  }
  rects.resize(kept + 1);
}

}  // namespace

// `where` and `alpha` are written only when a picture is returned, so callers start them at an
// empty rectangle and zero.
SDL_Surface* Presenter::OverlayNow(const SDL_Rect& place, SDL_Rect& where, int& alpha) {
  if (overlay_ == nullptr) return nullptr;
  const Overlay::Look look = overlay_->At(SDL_GetTicks64());
  SDL_Surface* picture = painter_.Picture(look.Text, place.h);
  if (picture == nullptr || look.Alpha <= 0) return nullptr;
  where = OverlayPainter::Where(picture, place);
  alpha = look.Alpha;
  return picture;
}

SDL_Surface* Presenter::MenuNow(const SDL_Rect& place, SDL_Rect& where) {
  if (menu_ == nullptr || !menu_->Open()) return nullptr;
  return menuPainter_.Picture(menu_->View(), place, where);
}

// Maps an output rectangle back to picture pixels, rounding outwards. With a 640 wide picture
// placed at x 80 and 960 wide, output 380 to 480 becomes 300 * 640 / 960 - 1 = 199 on the left and
// 267 + 1 = 268 on the right.
Rect SurfacePresenter::PictureUnder(const SDL_Rect& output) const {
  const int pw = layout_.PictureWidth, ph = layout_.PictureHeight;
  // Both sizes are divisors below.
  if (place_.Width <= 0 || place_.Height <= 0) return Rect{0, 0, 0, 0};
  // One picture pixel more on each side: the sharp scaler mixes neighbours at the seams.
  const auto from = [](int out, int origin, int size, int picture) {
    // The product is taken in 64 bits so that large coordinates cannot overflow before the
    // division.
    return std::clamp(static_cast<int>(static_cast<long long>(out - origin) * picture / size) - 1,
                      0, picture);
  };
  const auto to = [](int out, int origin, int size, int picture) {
    const long long scaled = static_cast<long long>(out - origin) * picture;
    return std::clamp(static_cast<int>((scaled + size - 1) / size) + 1, 0, picture);
  };
  const int x0 = from(output.x, place_.X, place_.Width, pw);
  const int y0 = from(output.y, place_.Y, place_.Height, ph);
  const int x1 = to(output.x + output.w, place_.X, place_.Width, pw);
  const int y1 = to(output.y + output.h, place_.Y, place_.Height, ph);
  return Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SurfacePresenter::Repaint(SDL_Surface* target, const PresentLayout& layout) {
  if (target != target_ || target->w != targetWidth_ || target->h != targetHeight_)
    MapAllPages(target);
  target_ = target;
  targetWidth_ = target->w;
  targetHeight_ = target->h;
  layout_ = layout;
  place_ = PlaceFor(target->w, target->h, layout);
  // The bars: black once per size, around the place; the picture then covers the rest (writing
  // it twice would cost the first frame a whole surface's worth of fresh pages).
  const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
  const Rect inside = Intersect(place_, Rect{0, 0, target->w, target->h});
  if (inside.Empty()) {
    SDL_FillRect(target, nullptr, black);
  } else {
    const int right = inside.X + inside.Width, bottom = inside.Y + inside.Height;
    const SDL_Rect bars[] = {{0, 0, target->w, inside.Y},
                             {0, bottom, target->w, target->h - bottom},
                             {0, inside.Y, inside.X, inside.Height},
                             {right, inside.Y, target->w - right, inside.Height}};
    for (const SDL_Rect& bar : bars)
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(target, &bar, black);
  }
  staging_.reset();
  if (!IsXrgb(target)) {
    staging_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_RGB888));
    if (staging_) SDL_SetSurfaceBlendMode(staging_.get(), SDL_BLENDMODE_NONE);
  }
  scaler_.Configure(layout.PictureWidth, layout.PictureHeight, place_, target->w, target->h);
  changes_.Reset();
  message_ = SDL_Rect{0, 0, 0, 0};
  menu_ = SDL_Rect{0, 0, 0, 0};
  PlacedAt(place_, target->w, target->h);
  valid_ = true;
}

bool SurfacePresenter::Present(const TSurface& frame, const PresentLayout& layout) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) return false;
  const bool repaint = !valid_ || target != target_ || target->w != targetWidth_ ||
                       target->h != targetHeight_ || !SameLayout(layout, layout_);
  if (repaint) Repaint(target, layout);
  SDL_Surface* into = staging_ ? staging_.get() : target;
  if (SDL_MUSTLOCK(into) && SDL_LockSurface(into) != 0) return false;
  const PixelTarget pixels{static_cast<std::uint32_t*>(into->pixels), into->pitch, into->w, into->h,
                           into->format->Amask};
  sent_.clear();
  for (const Rect& changed : changes_.Find(frame, layout.PictureWidth, layout.PictureHeight)) {
    const Rect written = scaler_.Scale(frame, changed, pixels);
    if (!written.Empty()) sent_.push_back(ToSdl(written));
  }
  // The picture is scaled again under the last message and under this one: the old one goes,
  // the new one goes onto a clean picture.
  SDL_Rect where{0, 0, 0, 0};
  int alpha = 0;
  SDL_Surface* message = OverlayNow(ToSdl(place_), where, alpha);
  SDL_Rect menuWhere{0, 0, 0, 0};
  SDL_Surface* menu = MenuNow(ToSdl(place_), menuWhere);
  if (menu == nullptr) menuWhere = SDL_Rect{0, 0, 0, 0};
  // A message or menu that stays where it was (as it does most frames it shows) is scaled under
  // once.
  const SDL_Rect covers[] = {message_, where, menu_, menuWhere};
  for (int i = 0; i < 4; ++i) {
    const SDL_Rect& covered = covers[i];
    if ((i == 1 && SDL_RectEquals(&message_, &where)) ||
        (i == 3 && SDL_RectEquals(&menu_, &menuWhere)))
      continue;
    if (covered.w <= 0 || covered.h <= 0) continue;
    const Rect under = PictureUnder(covered);
    if (under.Empty()) continue;
    const Rect written = scaler_.Scale(frame, under, pixels);
    if (!written.Empty()) sent_.push_back(ToSdl(written));
  }
  if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);
  message_ = SDL_Rect{0, 0, 0, 0};
  menu_ = menuWhere;
  if (menu != nullptr) {
    SDL_Rect to = menuWhere;
    SDL_BlitSurface(menu, nullptr, into, &to);
  }
  if (message != nullptr) {
    SDL_SetSurfaceAlphaMod(message, static_cast<Uint8>(alpha));
    SDL_Rect to = where;
    SDL_BlitSurface(message, nullptr, into, &to);
    message_ = where;
  }
  if (staging_)
    for (SDL_Rect r : sent_) SDL_BlitSurface(staging_.get(), &r, target, &r);
  // After a repaint the bars go out too; otherwise only what changed (often nothing).
  if (repaint) {
    SystemSendsRects(nullptr, -1);
    return SDL_UpdateWindowSurface(window_) == 0;
  }
  if (sent_.empty()) return true;
  MergeForSending(sent_);
  SystemSendsRects(sent_.data(), static_cast<int>(sent_.size()));
  return SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size())) == 0;
}

// Keeps two textures, each rebuilt only when its own size changes: the picture at its own size and
// the enlarged copy at `times` that size.
bool RendererPresenter::MakeTextures(int pictureWidth, int pictureHeight, int times) {
  if (pictureWidth != pictureWidth_ || pictureHeight != pictureHeight_ || !picture_) {
    picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                     SDL_TEXTUREACCESS_STREAMING, pictureWidth, pictureHeight));
    // `picture_` is null after a failure, so the next call tries again.
    if (!picture_) return false;
    SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeNearest);
    pictureWidth_ = pictureWidth;
    pictureHeight_ = pictureHeight;
    converted_.assign(static_cast<std::size_t>(pictureWidth) * pictureHeight, 0);
    const Rect whole{0, 0, pictureWidth, pictureHeight};
    // Source and destination have the same size, so a changed rectangle keeps its coordinates and
    // Present can use it for the texture too.
    converter_.Configure(pictureWidth, pictureHeight, whole, pictureWidth, pictureHeight);
    changes_.Reset();
    // No real factor is 0, so the enlarged texture, whose size depends on the picture's, is
    // rebuilt below.
    times_ = 0;
  }
  if (times != times_) {
    magnified_.reset();
    // Stored before the texture is made: a failure is not retried on each frame, and Present then
    // draws straight from `picture_`.
    times_ = times;
    // At a whole multiple or below 2x, nearest neighbour alone is the sharp picture.
    if (times > 1) {
      magnified_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_TARGET, pictureWidth * times,
                                         pictureHeight * times));
      if (magnified_) SDL_SetTextureScaleMode(magnified_.get(), SDL_ScaleModeLinear);
    }
  }
  return true;
}

bool RendererPresenter::Present(const TSurface& frame, const PresentLayout& layout) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &width, &height) != 0) return false;
  const Rect place = PlaceFor(width, height, layout);
  PlacedAt(place, width, height);
  const bool whole =
      place.Width % layout.PictureWidth == 0 && place.Height % layout.PictureHeight == 0;
  const int times =
      whole ? 1
            : std::max((place.Width + layout.PictureWidth - 1) / layout.PictureWidth,
                       (place.Height + layout.PictureHeight - 1) / layout.PictureHeight);
  if (!MakeTextures(layout.PictureWidth, layout.PictureHeight, times)) return false;
  const PixelTarget pixels{converted_.data(), layout.PictureWidth * 4, layout.PictureWidth,
                           layout.PictureHeight, 0};
  for (const Rect& changed : changes_.Find(frame, layout.PictureWidth, layout.PictureHeight)) {
    converter_.Scale(frame, changed, pixels);
    const SDL_Rect r = ToSdl(changed);
    SDL_UpdateTexture(
        picture_.get(), &r,
        converted_.data() + static_cast<std::size_t>(changed.Y) * layout.PictureWidth + changed.X,
        pixels.Pitch);
  }
  SDL_Renderer* renderer = renderer_.get();
  SDL_Texture* source = picture_.get();
  if (magnified_ && SDL_SetRenderTarget(renderer, magnified_.get()) == 0) {
    SDL_RenderCopy(renderer, source, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    source = magnified_.get();
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect to = ToSdl(place);
  SDL_RenderCopy(renderer, source, nullptr, &to);
  SDL_Rect where{0, 0, 0, 0};
  if (SDL_Surface* menu = MenuNow(to, where)) {
    if (MenuGeneration() != menuOf_ || !menu_) {
      menu_.reset(SDL_CreateTextureFromSurface(renderer, menu));
      menuOf_ = MenuGeneration();
    }
    if (menu_) {
      SDL_SetTextureBlendMode(menu_.get(), SDL_BLENDMODE_BLEND);
      SDL_RenderCopy(renderer, menu_.get(), nullptr, &where);
    }
  }
  int alpha = 0;
  if (SDL_Surface* message = OverlayNow(to, where, alpha)) {
    if (OverlayGeneration() != messageOf_ || !message_) {
      message_.reset(SDL_CreateTextureFromSurface(renderer, message));
      messageOf_ = OverlayGeneration();
    }
    if (message_) {
      SDL_SetTextureBlendMode(message_.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureAlphaMod(message_.get(), static_cast<Uint8>(alpha));
      SDL_RenderCopy(renderer, message_.get(), nullptr, &where);
    }
  }
  SDL_RenderPresent(renderer);
  return true;
}

namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The GL renderer's name, where the renderer draws through OpenGL.
std::string GlRendererName(const SDL_RendererInfo& info) {
  // SDL's GL renderers have names that start with "opengl"; the others give an empty string, which
  // SoftwareGl does not match.
  if (!std::string_view(info.name).starts_with("opengl")) return {};
  using GetString = const unsigned char* (*)(unsigned);
  // glGetString needs a current GL context, so this has to run after the renderer is created.
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

bool SoftwareGl(std::string_view glRenderer) {
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (Contains(glRenderer, soft)) return true;
  return false;
}

// Without a DRM render node Linux has no GPU for us, and probing GL would only load the
// software rasteriser at a cost of tens of milliseconds at start.
bool MayHaveGpu() {
#ifdef __linux__
  const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (soft != nullptr && *soft != '\0' && std::strcmp(soft, "0") != 0) return false;
  std::error_code error;
  // With an error code passed, a missing folder gives an empty range instead of an exception, and
  // the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
#else
  return true;
#endif
}

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
// Mesa's GL driver leaves a few blocks behind and is unloaded before the leak check, which then
// cannot name it: under the sanitizers it stays loaded to the end, its blocks still reachable.
void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        // RTLD_NOLOAD takes only a library that is already loaded and RTLD_NODELETE pins it, so
        // the returned handle need not be kept.
        if (info->dlpi_name != nullptr && Contains(info->dlpi_name, "_dri.so"))
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif

}  // namespace

// The cheap tests come first and a renderer is created only if they leave the question open.
// Forcing the renderer skips the GPU and software tests, yet the surface is still used if creation
// fails; in a browser the variable has no effect.
std::unique_ptr<Presenter> ChoosePresenter(SDL_Window* window, std::string& why) {
  // VONDRELIX_PRESENT=surface or =renderer overrides the choice, to compare the two.
  const char* forced = std::getenv("VONDRELIX_PRESENT");
  const std::string_view force = forced != nullptr ? forced : "";
  if (PageIsScreen()) {
    // In a browser the window surface is a 2D canvas, which the page can also read back.
    why = "the window surface (a 2D canvas)";
    return std::make_unique<SurfacePresenter>(window);
  }
  if (force == "surface" || (force != "renderer" && !MayHaveGpu())) {
    why = force == "surface" ? "the window surface (asked for)" : "the window surface (no GPU)";
    return std::make_unique<SurfacePresenter>(window);
  }
  // The target texture flag is needed for the enlarged copy in RendererPresenter.
  RendererPtr renderer(SDL_CreateRenderer(
      window, -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer.get(), &info) != 0) {
    renderer.reset();
    why = "the window surface (no accelerated renderer)";
    return std::make_unique<SurfacePresenter>(window);
  }
  const std::string gl = GlRendererName(info);
  // The flag and the name are not enough: Mesa's software rasteriser sits behind SDL's accelerated
  // "opengl" renderer, and only the GL name tells.
  const bool software = (info.flags & SDL_RENDERER_ACCELERATED) == 0 ||
                        std::strcmp(info.name, "software") == 0 || SoftwareGl(gl);
  if (software && force != "renderer") {
    // SDL does not allow a window surface together with a renderer on one window, so the renderer
    // goes first.
    renderer.reset();
    why = "the window surface (renderer " + std::string(info.name) +
          (gl.empty() ? "" : " on " + gl) + " draws in software)";
    return std::make_unique<SurfacePresenter>(window);
  }
  KeepGlDriverLoaded();
  // Vsync is read from what the renderer reports, not from what was asked for.
  why = "the renderer " + std::string(info.name) + (gl.empty() ? "" : " on " + gl) +
        ((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? ", vsync" : "");
  return std::make_unique<RendererPresenter>(std::move(renderer));
}

}  // namespace vx
