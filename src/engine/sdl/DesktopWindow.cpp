/*
 * Brings SDL up, owns the window, its renderer and two off-screen textures, and carries each frame
 * from scene to window. FollowCamera only records the wanted virtual size; BeginScene applies it
 * and points the renderer at the scene texture, then EndScene turns back to the window and copies
 * the scene there, by way of the whole-scaled texture when the fit is uneven. Present shows the
 * result. The renderer's size depends on its current target, so outputSize answers from a value
 * stored by BeginScene while the scene is being drawn.
 */
#include "engine/sdl/DesktopWindow.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RunStats.h"

namespace {
// Every sprite sheet is drawn at 16 pixels per world unit.
constexpr float kArtPixelsPerUnit = 16;
constexpr int kFewestRows = 180, kMostRows = 1080;

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// A window on no known display counts as being on display 0. A failed query gives an empty size,
// which FitWindow takes as no limit.
ScreenFit::Size UsableArea(SDL_Window* window) {
  SDL_Rect r{};
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &r) != 0) return {};
  return {r.w, r.h};
}
// With no display SDL falls back to drivers that draw nowhere; a window there would
// run unseen. They count only when asked for by name.
bool HasDisplay() {
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return (driver != "offscreen" && driver != "dummy") || (asked && driver == asked);
}
}  // namespace

// Until the window object exists, a missing display has to be undone here with SDL_Quit.
// Afterwards the destructor does it, so a failed Create needs no clean-up of its own.
std::unique_ptr<DesktopWindow> DesktopWindow::Open(const Options& options, std::string& error) {
  const RunStats::DriverScope driver;
  // Touches are handled as touches; a synthesised mouse click would count each tap twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // SDL picks its driver during SDL_Init, so this can be asked only now.
  if (!HasDisplay()) {
    error = std::string("SDL found only its \"") + SDL_GetCurrentVideoDriver() + "\" video driver";
    SDL_Quit();
    return nullptr;
  }
  // Gamepads are optional: a failure is logged and the window still opens.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Write(std::string("Gamepads unavailable: ") + SDL_GetError());
  std::unique_ptr<DesktopWindow> window(new DesktopWindow(options));
  if (!window->Create(error)) return nullptr;
  return window;
}

bool DesktopWindow::Create(std::string& error) {
  // No window exists yet, so the size is fitted to display 0.
  const ScreenFit::Size size = ScreenFit::FitWindow(options_.windowSize, UsableArea(nullptr));
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.mode == Mode::FullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      SDL_CreateWindow("Platformer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) {
    Log::Write(std::string("No GPU renderer (") + SDL_GetError() + "); drawing in software");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    error = SDL_GetError();
    return false;
  }
  // Starting equal to the current size keeps BeginScene from rebuilding the texture before
  // FollowCamera asks for another one.
  nextVirtualScreen_ = options_.virtualScreen;
  return MakeSceneTexture(error);
}

// The old texture goes first, so after a failure scene_ is null and the caller must make another
// one or give up.
bool DesktopWindow::MakeSceneTexture(std::string& error) {
  if (scene_) SDL_DestroyTexture(scene_);
  scene_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                             options_.virtualScreen.w, options_.virtualScreen.h);
  if (!scene_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(scene_, SDL_ScaleModeNearest);
  return true;
}

// Textures belong to the renderer and the renderer to the window, so they go in that order, with
// SDL itself last. The checks cover a Create that stopped halfway.
DesktopWindow::~DesktopWindow() {
  if (wholeScaled_) SDL_DestroyTexture(wholeScaled_);
  if (scene_) SDL_DestroyTexture(scene_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

ScreenFit::Size DesktopWindow::outputSize() const {
  // While the scene is drawn the renderer reports the scene texture's size instead.
  if (SDL_GetRenderTarget(renderer_)) return windowOutput_;
  ScreenFit::Size size;
  SDL_GetRendererOutputSize(renderer_, &size.w, &size.h);
  return size;
}

void DesktopWindow::SetResolution(int width, int height, bool fullScreen) {
  const RunStats::DriverScope driver;
  // Only Content mode listens to the caller's flag; the other two modes fix the answer.
  const bool full = options_.mode == Mode::Content ? fullScreen : options_.mode == Mode::FullScreen;
  if (full) {
    GoFullScreen(width, height);
    return;
  }
  if (options_.mode == Mode::Windowed && fullScreen) {
    Log::Write("Resolution: " + SizeText(width, height) + " full screen asked; staying in a window");
    return;
  }
  // Full screen is left first so that the size and position below apply to an ordinary window.
  SDL_SetWindowFullscreen(window_, 0);
  const ScreenFit::Size size = ScreenFit::FitWindow({width, height}, UsableArea(window_));
  SDL_SetWindowSize(window_, size.w, size.h);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  Log::Write("Resolution: " + SizeText(size.w, size.h) + " windowed");
}

void DesktopWindow::GoFullScreen(int width, int height) {
  const int display = SDL_GetWindowDisplayIndex(window_);
  std::vector<ScreenFit::Size> modes;
  for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(display, i, &m) == 0) modes.push_back({m.w, m.h});
  }
  // An empty size means that no listed mode fits, and the width test below then skips the mode
  // switch.
  const ScreenFit::Size chosen = ScreenFit::ChooseMode({width, height}, modes);
  // Refresh 0 asks for the display's default rate.
  SDL_DisplayMode wanted{0, chosen.w, chosen.h, 0, nullptr}, closest{};
  // The order matters: SDL_WINDOW_FULLSCREEN switches to the mode stored on the window, so that
  // mode must be set before the flag. Any step that fails ends the chain and falls through to the
  // desktop's mode.
  if (chosen.w > 0 && SDL_GetClosestDisplayMode(display, &wanted, &closest) &&
      SDL_SetWindowDisplayMode(window_, &closest) == 0 &&
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0) {
    Log::Write("Resolution: " + SizeText(closest.w, closest.h) + " full screen");
    return;
  }
  // No mode keeps the aspect (or the mode switch failed): the desktop's own mode, with bars.
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  CoverDisplay();
  const ScreenFit::Size out = outputSize();
  Log::Write("Resolution: " + SizeText(out.w, out.h) + " full screen (the display's own mode)");
}

void DesktopWindow::CoverDisplay() {
  // Without a window manager (a kiosk, a bare X server) nobody enlarges a full-screen
  // window: it would stay at its windowed size with bars around it.
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
  // Lets SDL take in the size change that the full-screen switch may have caused before it is
  // measured.
  SDL_PumpEvents();
  const ScreenFit::Size out = outputSize();
  if (out.w >= display.w && out.h >= display.h) return;
  // Leaves full screen, gives the plain window the display's place and size, then enters again, so
  // the window covers the display even if nobody else resizes it.
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool DesktopWindow::shown() const {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  // A minimised window can still carry the SHOWN flag, so that flag alone is not enough.
  return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

void DesktopWindow::SetFullScreen(bool full) {
  const RunStats::DriverScope driver;
  if (options_.mode != Mode::Content) {
    Log::Write(std::string("Full screen ") + (full ? "on" : "off") +
               " chosen; the command line keeps the window as it is");
    return;
  }
  SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (full) CoverDisplay();
}

void DesktopWindow::FollowCamera(float orthographicSize) {
  // The orthographic size is half the view's height in world units. A size of 11.25 gives 2 *
  // 11.25 * 16 = 360 rows, and a 1280 x 720 window then gets a 640 x 360 virtual screen. A size of
  // 5 gives 160 rows, raised to 180.
  const long rows = std::lround(2 * orthographicSize * kArtPixelsPerUnit);
  const int h = static_cast<int>(std::clamp<long>(rows, kFewestRows, kMostRows));
  nextVirtualScreen_ = ScreenFit::ViewFor(outputSize(), h);
}

// The size changes here, before any drawing, so a frame is never split between two scene textures.
void DesktopWindow::BeginScene() {
  const RunStats::DriverScope driver;
  if (nextVirtualScreen_ != options_.virtualScreen) {
    const ScreenFit::Size previous = options_.virtualScreen;
    options_.virtualScreen = nextVirtualScreen_;
    if (std::string error; !MakeSceneTexture(error)) {
      Log::Write("Cannot resize the virtual screen (" + error + ")");
      // MakeSceneTexture has already destroyed the old texture, so it is made again at the
      // previous size. Resetting the wanted size as well stops a retry until FollowCamera asks
      // again.
      options_.virtualScreen = nextVirtualScreen_ = previous;
      MakeSceneTexture(error);
    }
  }
  // Must be stored before the target changes: from the next line on, outputSize returns this
  // value.
  windowOutput_ = outputSize();
  SDL_SetRenderTarget(renderer_, scene_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void DesktopWindow::EndScene() {
  const RunStats::DriverScope driver;
  // The window becomes the target again before viewport and WholeScaled run, so both measure its
  // present size. The black clear paints the bars.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const ScreenFit::Rect v = viewport();
  const SDL_Rect target{v.x, v.y, v.w, v.h};
  SDL_Texture* whole = WholeScaled();
  // Two steps when the scale is not whole: 640 x 360 in a 1600 x 900 window is doubled to 1280 x
  // 720 with sharp pixels, then stretched by 1.25 with smoothing.
  if (whole) {
    SDL_SetRenderTarget(renderer_, whole);
    SDL_RenderCopy(renderer_, scene_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  SDL_RenderCopy(renderer_, whole ? whole : scene_, nullptr, &target);
}

// Keeps one texture and remakes it only when the whole-scaled size changes. If it cannot be
// created the result is null, EndScene copies the scene directly, and the next call tries again.
SDL_Texture* DesktopWindow::WholeScaled() {
  const ScreenFit::Rect v = viewport();
  const int scale = ScreenFit::WholeScale(outputSize(), options_.virtualScreen);
  const ScreenFit::Size size{options_.virtualScreen.w * scale, options_.virtualScreen.h * scale};
  // Already whole (or no bigger): nearest-neighbour straight to the window is exact.
  if (size == ScreenFit::Size{v.w, v.h} || v.w <= options_.virtualScreen.w) return nullptr;
  if (wholeScaled_ && wholeScaledSize_ == size) return wholeScaled_;
  if (wholeScaled_) SDL_DestroyTexture(wholeScaled_);
  wholeScaled_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, size.w, size.h);
  wholeScaledSize_ = size;
  if (wholeScaled_) SDL_SetTextureScaleMode(wholeScaled_, SDL_ScaleModeLinear);
  return wholeScaled_;
}

// Reads the renderer's current target, so call it after EndScene and before Present: SDL does not
// keep the back buffer's contents once it is presented.
std::string DesktopWindow::SaveScreenshot(const std::string& path) const {
  const ScreenFit::Size size = outputSize();
  std::vector<unsigned char> pixels(static_cast<size_t>(size.w) * static_cast<size_t>(size.h) * 4);
  // RGBA32 means the byte order R, G, B, A on any machine, which is the order the PNG writer
  // expects.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), size.w * 4) != 0)
    return path + ": cannot read the window's pixels (" + SDL_GetError() + ")";
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window has no transparency
  if (!stbi_write_png(path.c_str(), size.w, size.h, 4, pixels.data(), size.w * 4))
    return path + ": cannot write the screenshot";
  return {};
}

// With vertical sync in force this call can wait for the display's refresh.
void DesktopWindow::Present() {
  const RunStats::DriverScope driver;
  SDL_RenderPresent(renderer_);
}
