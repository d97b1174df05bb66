#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/ControlCapture.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/DesktopInput.h"
#include "engine/sdl/DesktopWindow.h"
#include "engine/sdl/TouchOverlay.h"

class DesktopRender;
class SceneReload;

// The game in a window: devices (or a replay) in, one engine frame, the picture and
// the sound out. RunFrame is the whole frame and never blocks apart from the display's
// own vsync, so a browser's main loop can drive it as well as the desktop loop.
class DesktopGame {
 public:
  // Seconds to sleep after a frame that took spent seconds: the rest of a 60 Hz frame.
  // Measured, never taken from the renderer's word: a renderer may claim vsync without
  // waiting for the display (SDL's software renderer does) and the loop would spin.
  static double PaceSleep(double spent);

  struct Options {
    EngineOptions engine;
    std::string scene;  // empty: the first of the scene list
    DesktopWindow::Mode mode = DesktopWindow::Mode::Content;
    bool forceTouch = false;
    std::string recordPath;
    std::string replayPath;
    std::string screenshotPath;
    std::vector<int64_t> screenshotFrames;  // frame numbers, counted from 1
    std::string traceObject;                // logged with each screenshot: where it is drawn
    bool traceUI = false;                   // logged with each screenshot: the safe area and the UI
    int64_t frames = 0;                     // quit after this many frames; 0: play on
    // Window pixels hidden at each edge (a phone's notch, --safe-area); a web page's
    // own safe-area insets are added.
    RenderSystem::SafeInsets safeMargins;
    bool watch = false;  // reload the scene when a file it uses changes
    bool debug = false;  // start with the debug overlay shown (F3 toggles it)
  };
  enum class StartResult { Started, NoDisplay, Failed };

  // The folder the game's program is in (SDL's base path), or empty when unknown.
  static std::string ProgramFolder();
  // Says why the game could not start in a message box, for players who started it
  // from a desktop menu and have no terminal to read. Returns SDL's reason when no box
  // could be shown (no display), else empty once the player has closed it.
  static std::string ShowStartFailure(const std::string& problem);

  explicit DesktopGame(Options options);
  ~DesktopGame();
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  // Opens the window and the sound device and loads the first scene (beside the
  // window, on a thread of its own outside a browser); on failure error() says why.
  StartResult Start();
  const std::string& error() const { return error_; }
  // One frame; false once the game should end.
  bool RunFrame();
  // Drives RunFrame until the end, paced to at most 60 frames a second (PaceSleep).
  // Returns the process exit status.
  int Run();

 private:
  struct Loaded;
  // The engine, the first scene, its images and the sound device; touches nothing the
  // window's opening does.
  Loaded Load();
  bool OpenDevices(std::string& error);
  void InstallBackends(Loaded& loaded);
  // Each returns what stops the game from starting, or nothing.
  std::string OpenSessionFiles(const std::string& scene);
  std::string LoadFirstScene(const std::string& scene);
  void PollEvents();
  void AddPointer(InputFrame& frame) const;
  InputFrame NextInput(float measuredDt);
  // Hands the hidden edges, as shares of the picture, to the UI and the touch controls.
  void UpdateSafeArea();
  void AfterScene();
  // For --stats: how long the picture stood still when the scene changed.
  void NoteSceneChange();
  // The resolution the content asked for and the player's full-screen choice, as the
  // frame after the asking one begins (its scene picture already the target, as when
  // the window changed inside a frame: SDL's GL renderer then keeps up with the size).
  void ResizeWindow();
  void TakeScreenshotIfDue();
  void FollowPageFullScreen();
  void ReloadOnSave();
  void TraceObject() const;
  void DrawDebugOverlay();
  void TraceOverlay() const;
  void TraceUI() const;
  std::string ScreenshotPath(int64_t frame) const;
  std::string RecordingHeader(const std::string& scene) const;
  float MeasureFrameTime();

  Options options_;
  std::string error_;
  std::unique_ptr<DesktopWindow> window_;
  std::unique_ptr<DesktopInput> devices_;
  std::unique_ptr<Engine> engine_;
  DesktopRender* render_ = nullptr;  // owned by the engine's render system
  TouchOverlay overlay_;
  DebugOverlay debug_;
  InputRecorder recorder_;
  ControlCapture capture_;
  ScriptedInput replay_;
  bool replaying_ = false;
  bool quit_ = false;
  bool failed_ = false;
  struct Resolution {
    int width = 0, height = 0;
    bool fullScreen = false;
  };
  std::optional<Resolution> resolution_;  // asked for during the frame
  bool fullScreen_ = true;                // the player's full-screen choice last given to the window
  int pageAnswerFrames_ = 0;              // frames left for the page to answer a full-screen request
  bool focusLost_ = false;
  uint64_t lastCounter_ = 0;
  int64_t scenesShown_ = 0;  // the engine's scene loads as of the last picture
  double lastShown_ = 0;     // when the last picture was shown
  std::unique_ptr<SceneReload> reload_;
  int watchedScene_ = -1;
};
