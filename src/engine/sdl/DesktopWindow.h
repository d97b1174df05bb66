#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/sdl/ScreenFit.h"

// The game's window and GPU renderer. The scene is drawn into a fixed virtual screen
// (pixel art, nearest-neighbour) that is scaled into the window with bars; overlays
// such as the touch controls are drawn at the window's own resolution on top.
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
  ScreenFit::Size outputSize() const;
  ScreenFit::Size virtualSize() const { return options_.virtualScreen; }
  // Where the virtual screen lands in the window.
  ScreenFit::Rect viewport() const { return ScreenFit::Letterbox(outputSize(), options_.virtualScreen); }
  // True when presenting waits for the display's refresh, so the loop needs no pacing.
  bool vsync() const { return vsync_; }

  // The resolution request of the content: full screen picks the display mode (the
  // largest with the same aspect on a smaller display); --windowed keeps a window.
  void SetResolution(int width, int height, bool fullScreen);
  // The player's choice: full screen on the desktop's own mode, or back to a window.
  // A window or full screen forced from the command line stays as it is.
  void SetFullScreen(bool full);
  // Sizes the virtual screen to the camera's view at one art pixel per virtual pixel
  // (16:9, from the next frame on).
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
  bool MakeSceneTexture(std::string& error);

  Options options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* scene_ = nullptr;
  ScreenFit::Size nextVirtualScreen_;
  bool vsync_ = false;
};
