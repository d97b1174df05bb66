#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/sdl/ScreenFit.h"

// The game's window and GPU renderer. The scene is drawn into a virtual screen at one
// art pixel per pixel, as tall as the camera's view and as wide as the window's shape
// (bars only beyond 4:3 and ultrawide). It is scaled up by a whole number with sharp pixels,
// and the rest of the way smoothly, so art pixels stay even at any window size;
// overlays such as the touch controls are drawn at the window's own resolution on top.
class DesktopWindow {
 public:
  enum class Mode { Content, Windowed, FullScreen };  // Content: the scene's resolution request decides
  struct Options {
    Mode mode = Mode::Content;
    ScreenFit::Size virtualScreen{640, 360};
    ScreenFit::Size windowSize{1280, 720};
  };

  // Starts SDL's video, events and game controllers; null with the reason when there is
  // no display to open a window on.
  static std::unique_ptr<DesktopWindow> Open(const Options& options, std::string& error);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  // Whether the window is on screen now (not hidden, not minimised).
  bool shown() const;
  ScreenFit::Size outputSize() const;
  ScreenFit::Size virtualSize() const { return options_.virtualScreen; }
  // Where the virtual screen lands in the window.
  ScreenFit::Rect viewport() const { return ScreenFit::Letterbox(outputSize(), options_.virtualScreen); }

  // The resolution request of the content: full screen picks the display mode (the
  // largest with the same aspect on a smaller display); --windowed keeps a window.
  void SetResolution(int width, int height, bool fullScreen);
  // The player's choice: full screen on the desktop's own mode, or back to a window.
  // A window or full screen forced from the command line stays as it is.
  void SetFullScreen(bool full);
  // Sizes the virtual screen to the camera's view at one art pixel per virtual pixel
  // and to the window's shape (from the next frame on).
  void FollowCamera(float orthographicSize);

  // Scene drawing goes to the virtual screen between these two; EndScene scales it
  // into the window.
  void BeginScene();
  void EndScene();
  // Saves what the window shows now as PNG; returns an error text or empty.
  std::string SaveScreenshot(const std::string& path) const;
  void Present();

 private:
  explicit DesktopWindow(const Options& options) : options_(options) {}
  bool Create(std::string& error);
  void GoFullScreen(int width, int height);
  void CoverDisplay();
  bool MakeSceneTexture(std::string& error);
  // The picture scaled up by a whole number, sized for the window as it is now; null
  // when the scene texture can go to the window directly.
  SDL_Texture* WholeScaled();

  Options options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* scene_ = nullptr;
  SDL_Texture* wholeScaled_ = nullptr;
  ScreenFit::Size wholeScaledSize_;
  ScreenFit::Size nextVirtualScreen_;
  ScreenFit::Size windowOutput_;  // the window's drawable size when the scene began
};
