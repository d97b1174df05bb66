#include "engine/sdl/DesktopGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <optional>
#include <system_error>

#include "engine/audio/AudioSystem.h"
#include "engine/content/SceneReload.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/render/MediaSystems.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/DecodedImage.h"
#include "engine/sdl/DesktopAudio.h"
#include "engine/sdl/DesktopRender.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSystem.h"
#include "engine/web/JsString.h"
#include "engine/web/WebPlatform.h"

namespace {
constexpr float kPacedFrame = 1.0f / 60.0f;
// A frame never runs with no time at all: a recording must carry a real frame time.
constexpr float kShortestFrame = 1e-4f;
const std::vector<DrawCommand> kNothingDrawn;

// Addresses come from content: only web ones are handed to the desktop, which would
// otherwise open files or start programs for other schemes.
void OpenInBrowser(const std::string& url) {
  if (!IsOpenableUrl(url))
    Log::Write("Not opening \"" + url + "\": not a web address");
  else if (SDL_OpenURL(url.c_str()) != 0)
    Log::Write("Cannot open " + url + " (" + SDL_GetError() + ")");
}

// Whether the player turned away from the game. A window hidden and shown again before
// the game saw it was never out of sight: the page's window is made again so while its
// renderer is set up, which opened a level linked straight into paused.
bool TurnedAway(const SDL_WindowEvent& event, bool windowShown) {
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) return true;
  return (event.event == SDL_WINDOWEVENT_HIDDEN || event.event == SDL_WINDOWEVENT_MINIMIZED) && !windowShown;
}

bool IsFullScreenToggle(const SDL_KeyboardEvent& key) {
  return !key.repeat &&
         (key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT)));
}
}  // namespace

std::string DesktopGame::ProgramFolder() {
  char* path = SDL_GetBasePath();
  if (!path) return {};
  std::string folder = path;
  SDL_free(path);
  return folder;
}

std::string DesktopGame::ShowStartFailure(const std::string& problem) {
  const std::string text = "The game could not start:\n\n" + problem;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Platformer could not start", text.c_str(), nullptr) ==
      0)
    return {};
  return SDL_GetError();
}

DesktopGame::DesktopGame(Options options) : options_(std::move(options)) {}

DesktopGame::~DesktopGame() {
  // The engine's systems use the renderer and the sound device: they go first.
  engine_.reset();
  devices_.reset();
  window_.reset();
}

// What the loader made beside the window, and its log lines (kept until the window's
// own are out, so the log reads in the same order every time).
struct DesktopGame::Loaded {
  std::vector<std::string> lines;
  std::string error;
  std::vector<DecodedImage> images;
  std::unique_ptr<DesktopAudio> audio;
};

DesktopGame::StartResult DesktopGame::Start() {
  // The window and its renderer take the longest to open: the engine, the first scene,
  // its images and the sound device get ready meanwhile. A browser has one thread.
  std::future<Loaded> loading;
  try {
    if (!WebPlatform::InBrowser()) loading = std::async(std::launch::async, [this] { return Load(); });
  } catch (const std::system_error&) {
    // No thread to be had: the loader runs after the window, as in a browser.
  }
  std::string windowError;
  const bool opened = OpenDevices(windowError);
  if (opened) RunStats::Mark("window");
  if (!opened && !loading.valid()) {
    error_ = windowError;
    return StartResult::NoDisplay;
  }
  Loaded loaded = loading.valid() ? loading.get() : Load();
  if (!opened) {
    error_ = windowError;
    return StartResult::NoDisplay;
  }
  for (const std::string& line : loaded.lines) Log::Write(line);
  if (!loaded.error.empty()) {
    error_ = loaded.error;
    return StartResult::Failed;
  }
  // The content asks for a resolution; whether it is full screen is the player's choice.
  // It changes as the next frame begins, once the frame that asked is shown: a window
  // manager may take a while to answer (without one, SDL waits for it in vain), and the
  // picture should not wait.
  engine_->hooks.setResolution = [this](int w, int h, bool full) {
    resolution_ = Resolution{w, h, full && engine_->playerSettings.fullScreen};
  };
  engine_->hooks.openUrl = OpenInBrowser;
  // The player's full-screen choice holds from the start, also for a scene that asks for
  // no resolution of its own (one started with --scene): the game opened in a window,
  // so the choice reaches it with the first change, as the second frame begins. A page
  // owns its canvas, and a browser goes full screen only at a player's gesture.
  const bool opensInWindow = options_.mode == DesktopWindow::Mode::Content && !WebPlatform::InBrowser();
  fullScreen_ = opensInWindow ? false : engine_->playerSettings.fullScreen;
  InstallBackends(loaded);
  debug_.SetShown(*engine_, options_.debug);
  lastCounter_ = SDL_GetPerformanceCounter();
  return StartResult::Started;
}

DesktopGame::Loaded DesktopGame::Load() {
  Loaded loaded;
  const LogDivert divert([&](const std::string& line) { loaded.lines.push_back(line); });
  engine_ = std::make_unique<Engine>(options_.engine);
  // The systems the front end's backends go to come first, as they always have.
  EnsureMediaSystems();
  RunStats::Mark("engine");
  if (engine_->scenes().Count() == 0) {
    loaded.error = options_.engine.contentRoot + "/project.json: no scenes to play";
    return loaded;
  }
  const std::string scene = options_.scene.empty() ? engine_->scenes().At(0).name : options_.scene;
  loaded.error = engine_->LoadBindings();
  if (loaded.error.empty()) loaded.error = OpenSessionFiles(scene);
  if (loaded.error.empty()) loaded.error = LoadFirstScene(scene);
  if (!loaded.error.empty()) return loaded;
  RunStats::Mark("scene loaded");
  for (const std::string& image : engine_->System<RenderSystem>().ImagesInUse())
    loaded.images.push_back(DecodedImage::Read(image));
  if (auto* films = engine_->FindSystem<VideoSystem>()) films->ReadFilmsAhead();
  RunStats::Mark("media read");
  loaded.audio = DesktopAudio::Open();
  return loaded;
}

bool DesktopGame::OpenDevices(std::string& error) {
  DesktopWindow::Options windowOptions;
  windowOptions.mode = options_.mode;
  window_ = DesktopWindow::Open(windowOptions, error);
  if (!window_) return false;
  devices_ = std::make_unique<DesktopInput>();
  devices_->touch().SetForced(options_.forceTouch);
  const ScreenFit::Size out = window_->outputSize();
  devices_->touch().Layout(out.w, out.h);
  return true;
}

std::string DesktopGame::OpenSessionFiles(const std::string& scene) {
  std::string error;
  if (!options_.replayPath.empty()) {
    error = replay_.LoadFile(options_.replayPath);
    replaying_ = error.empty();
  }
  if (error.empty() && !options_.recordPath.empty())
    error = recorder_.Open(options_.recordPath, RecordingHeader(scene));
  return error;
}

std::string DesktopGame::LoadFirstScene(const std::string& scene) {
  // When the scene cannot be played the loader's first line says why; otherwise its
  // lines go to the log as usual.
  std::vector<std::string> lines;
  bool loaded = false;
  {
    const LogDivert divert([&](const std::string& line) { lines.push_back(line); });
    loaded = engine_->LoadSceneNow(scene);
  }
  if (!loaded) return lines.empty() ? "cannot load the scene \"" + scene + "\"" : lines.front();
  for (const std::string& line : lines) Log::Write(line);
  return {};
}

void DesktopGame::InstallBackends(Loaded& loaded) {
  auto render = std::make_unique<DesktopRender>(*window_);
  render_ = render.get();
  render->AddDecoded(std::move(loaded.images));
  engine_->System<RenderSystem>().SetBackend(std::move(render));
  // Without a sound device the headless backend stays: sources still report playing
  // for as long as their clips last, so the game behaves the same, silently.
  if (loaded.audio) engine_->System<AudioSystem>().SetBackend(std::move(loaded.audio));
}

bool DesktopGame::RunFrame() {
  PollEvents();
  if (quit_) return false;
  // The scene's new screen size first, so that the pointer is read in the pixels this
  // frame's UI uses.
  window_->BeginScene();
  ResizeWindow();
  const InputFrame frame = NextInput(MeasureFrameTime());
  recorder_.Record(frame);
  UpdateSafeArea();
  engine_->input.touchInUse = devices_->touch().visible();
  engine_->Frame(frame, frame.frameTime);
  debug_.AfterFrame(*engine_);
  AfterScene();
  ReloadOnSave();
  const int64_t frameCount = engine_->time.frameCount;
  return !engine_->quitRequested() && !failed_ && (options_.frames <= 0 || frameCount < options_.frames);
}

void DesktopGame::ReloadOnSave() {
  constexpr int64_t kFramesBetweenLooks = 15;  // a quarter of a second: an edit shows at once
  if (!options_.watch || engine_->time.frameCount % kFramesBetweenLooks) return;
  if (!reload_) reload_ = std::make_unique<SceneReload>(*engine_);
  if (watchedScene_ != engine_->sceneIndex()) {  // a new scene: its own files
    watchedScene_ = engine_->sceneIndex();
    reload_->Watch();
  } else if (reload_->Poll()) {
    render_->ForgetTextures();
  }
}

int DesktopGame::Run() {
  while (RunFrame()) {
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    if (const double sleep = PaceSleep(spent); sleep > 0) SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
  }
  if (auto error = recorder_.Close(); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return failed_ ? 1 : 0;
}

void DesktopGame::PollEvents() {
  if (WebPlatform::TakePageHidden()) focusLost_ = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const ScreenFit::Size out = window_->outputSize();
    if (event.type == SDL_QUIT) quit_ = true;
    if (event.type == SDL_KEYDOWN && IsFullScreenToggle(event.key)) {
      // The key is a quick way to the options screen's choice, and is kept like it.
      PlayerSettings& player = engine_->playerSettings;
      player.fullScreen = !player.fullScreen;
      player.Write(engine_->store);
    }
    if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F3)
      debug_.SetShown(*engine_, !debug_.shown());
    if (event.type == SDL_WINDOWEVENT && TurnedAway(event.window, window_->shown())) focusLost_ = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      devices_->touch().Layout(out.w, out.h);
    devices_->Handle(event, out.w, out.h);
  }
}

InputFrame DesktopGame::NextInput(float measuredDt) {
  InputFrame frame;
  if (replaying_ && !replay_.Next(frame)) {
    replaying_ = false;
    Log::Write("Replay finished; the devices have control");
  }
  if (!replaying_) {
    const InputBindings::DeviceState state = devices_->State();
    frame = engine_->bindings.Resolve(state);
    // A key being rebound: the game sees which key or button it is, by its control name.
    capture_.AddTo(state, engine_->input.capturing(), frame);
    AddPointer(frame);
    // One frame of "FocusLost" when the player turned away (another window, a hidden
    // page): the game pauses rather than play on unwatched. A replay carries its own.
    if (focusLost_) frame.values[kFocusLost] = 1;
  }
  focusLost_ = false;
  devices_->EndFrame();
  if (frame.frameTime <= 0) frame.frameTime = measuredDt;
  return frame;
}

void DesktopGame::AddPointer(InputFrame& frame) const {
  // The UI hit-tests in virtual screen pixels; the bars around the picture are outside it.
  const auto pointer = devices_->pointer();
  const ScreenFit::Rect view = window_->viewport();
  if (!pointer || view.w <= 0 || view.h <= 0) return;
  const ScreenFit::Size screen = window_->virtualSize();
  frame.values[UIEventSystem::kPointerX] =
      (pointer->x - static_cast<float>(view.x)) * static_cast<float>(screen.w) / static_cast<float>(view.w);
  frame.values[UIEventSystem::kPointerY] =
      (pointer->y - static_cast<float>(view.y)) * static_cast<float>(screen.h) / static_cast<float>(view.h);
}

void DesktopGame::UpdateSafeArea() {
  const ScreenFit::Size out = window_->outputSize();
  const ScreenFit::Rect view = window_->viewport();
  if (view.w <= 0 || view.h <= 0) return;
  const RenderSystem::SafeInsets page = WebPlatform::PageSafeMargins();
  const RenderSystem::SafeInsets& own = options_.safeMargins;
  // A bar already keeps the picture off that edge: only what reaches into the picture counts.
  const auto share = [](float hidden, int bar, int side) {
    return std::max(0.0f, hidden - static_cast<float>(bar)) / static_cast<float>(side);
  };
  RenderSystem& render = engine_->System<RenderSystem>();
  render.SetSafeInsets({share(std::max(page.left, own.left), view.x, view.w),
                        share(std::max(page.top, own.top), view.y, view.h),
                        share(std::max(page.right, own.right), out.w - view.x - view.w, view.w),
                        share(std::max(page.bottom, own.bottom), out.h - view.y - view.h, view.h)});
  const RenderSystem::SafeInsets in = render.safeInsets();
  const float w = static_cast<float>(view.w), h = static_cast<float>(view.h);
  devices_->touch().SetSafeMargins(static_cast<float>(view.x) + in.left * w,
                                   static_cast<float>(view.y) + in.top * h,
                                   static_cast<float>(out.w - view.x - view.w) + in.right * w,
                                   static_cast<float>(out.h - view.y - view.h) + in.bottom * h);
}

// In a page the whole screen is the page's to take: the player's choice asks for it, and
// what the page did on its own (the first tap takes the screen, Escape or a back gesture
// leaves it, the browser refused) comes back into the choice the options screen shows.
void DesktopGame::FollowPageFullScreen() {
  // Frames a request may take before the page's answer counts: the switch is not instant.
  constexpr int kAnswerFrames = 90;
  PlayerSettings& player = engine_->playerSettings;
  const bool page = WebPlatform::PageFullScreen();
  if (player.fullScreen != fullScreen_) {
    fullScreen_ = player.fullScreen;
    WebPlatform::SetPageFullScreen(fullScreen_);
    pageAnswerFrames_ = kAnswerFrames;
  } else if (page == fullScreen_) {
    pageAnswerFrames_ = 0;
  } else if (pageAnswerFrames_ == 0 || --pageAnswerFrames_ == 0) {
    fullScreen_ = player.fullScreen = page;
  }
}

double DesktopGame::PaceSleep(double spent) { return spent < kPacedFrame ? kPacedFrame - spent : 0; }

float DesktopGame::MeasureFrameTime() {
  const uint64_t now = SDL_GetPerformanceCounter();
  const double seconds =
      static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  return std::max(kShortestFrame, static_cast<float>(seconds));
}

void DesktopGame::AfterScene() {
  window_->EndScene();
  render_->DrawVideo();
  const PlayerSettings& player = engine_->playerSettings;
  devices_->touch().SetScale(static_cast<float>(player.touchSize) / 100.0f);
  devices_->touch().SetOffered(engine_->input.offered());
  devices_->touch().SetAside(engine_->input.touchAside());
  if (devices_->touch().visible())
    render_->DrawCommands(
        overlay_.Commands(devices_->touch(), static_cast<float>(player.touchOpacity) / 100.0f));
  DrawDebugOverlay();
  // The overlay's field list follows the pointer, so it shows while the overlay does.
  SDL_ShowCursor((engine_->input.cursorVisible || debug_.shown()) && !devices_->touch().visible()
                     ? SDL_ENABLE
                     : SDL_DISABLE);
  TakeScreenshotIfDue();
  window_->Present();
  RunStats::Mark("first frame drawn");
  NoteSceneChange();
}

void DesktopGame::ResizeWindow() {
  if (engine_->time.frameCount == 0) return;  // the first picture comes first
  // In a page the page sets the size, and full screen is the page's.
  if (WebPlatform::InBrowser()) {
    FollowPageFullScreen();
    return;
  }
  // A resolution asked for already holds the choice (and picks the display mode): one
  // change, not two.
  if (const bool full = engine_->playerSettings.fullScreen; full != fullScreen_) {
    fullScreen_ = full;
    if (!resolution_) window_->SetFullScreen(full);
  }
  if (resolution_) window_->SetResolution(resolution_->width, resolution_->height, resolution_->fullScreen);
  resolution_.reset();
}

void DesktopGame::NoteSceneChange() {
  const double now = RunStats::SecondsSinceStart();
  if (engine_->scenesLoaded() != scenesShown_ && scenesShown_ > 0)
    RunStats::SceneChange(engine_->sceneName(), now - lastShown_);
  scenesShown_ = engine_->scenesLoaded();
  lastShown_ = now;
}

void DesktopGame::TakeScreenshotIfDue() {
  const int64_t frame = engine_->time.frameCount;
  const auto& due = options_.screenshotFrames;
  if (options_.screenshotPath.empty() || std::find(due.begin(), due.end(), frame) == due.end()) return;
  const std::string path = ScreenshotPath(frame);
  if (auto error = window_->SaveScreenshot(path); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    failed_ = true;
    return;
  }
  Log::Write("Screenshot of frame " + std::to_string(frame) + ": " + path);
  if (!options_.traceObject.empty()) TraceObject();
  if (options_.traceUI) TraceUI();
  if (debug_.shown()) TraceOverlay();
}

void DesktopGame::DrawDebugOverlay() {
  if (!debug_.shown()) return;
  const ScreenFit::Rect view = window_->viewport();
  const ScreenFit::Size out = window_->outputSize(), screen = window_->virtualSize();
  if (view.w <= 0 || screen.w <= 0) return;
  const DebugOverlay::Placement placement{{static_cast<float>(view.x), static_cast<float>(view.y)},
                                          static_cast<float>(view.w) / static_cast<float>(screen.w),
                                          {static_cast<float>(out.w), static_cast<float>(out.h)}};
  render_->DrawCommands(debug_.Build(*engine_, placement, devices_->pointer()));
}

void DesktopGame::TraceOverlay() const {
  // Where the overlay drew, in window pixels, for checks on screenshots.
  auto line = [](const std::string& what, const Rect& r) {
    char text[256];
    std::snprintf(text, sizeof text, "Overlay: %s at %d %d %d %d", what.c_str(),
                  static_cast<int>(std::lround(r.min.x)), static_cast<int>(std::lround(r.min.y)),
                  static_cast<int>(std::lround(r.size.x)), static_cast<int>(std::lround(r.size.y)));
    Log::Write(text);
  };
  line("frame graph", debug_.graphRect());
  const GameObject* object = options_.traceObject.empty() ? nullptr : engine_->Find(options_.traceObject);
  if (const auto bounds = object ? debug_.OutlineBounds(*object) : std::nullopt)
    line("colliders of " + options_.traceObject, *bounds);
}

void DesktopGame::TraceObject() const {
  // The union of what the object and its parts drew, in window pixels, for checks on
  // screenshots (did the hero show up, did it move).
  const std::string& name = options_.traceObject;
  const GameObject* object = engine_->Find(name);
  const RenderSystem* render = engine_->FindSystem<RenderSystem>();
  std::optional<Rect> drawn;
  for (const DrawCommand& c : render&& object ? render->lastFrame().world : kNothingDrawn) {
    if (!c.source || !c.source->transform().IsChildOf(&object->transform())) continue;
    const Rect r{c.center - c.size * 0.5f, c.size};
    drawn = drawn ? Rect::Union(*drawn, r) : r;
  }
  if (!drawn) {
    Log::Write("Trace: " + name + " is not drawn");
    return;
  }
  const ScreenFit::Rect view = window_->viewport();
  const float scale = static_cast<float>(view.w) / static_cast<float>(window_->virtualSize().w);
  const Vec3 world = object->transform().position();
  char line[256];
  std::snprintf(
      line, sizeof line, "Trace: %s at world %.3f %.3f, on screen %d %d %d %d", name.c_str(), world.x,
      world.y, static_cast<int>(std::floor(static_cast<float>(view.x) + drawn->min.x * scale)),
      static_cast<int>(std::floor(static_cast<float>(view.y) + drawn->min.y * scale)),
      static_cast<int>(std::ceil(drawn->size.x * scale)), static_cast<int>(std::ceil(drawn->size.y * scale)));
  Log::Write(line);
}

void DesktopGame::TraceUI() const {
  // In window pixels and drawing order, for checks on the screenshot itself: is each
  // element inside the safe area, each text inside its box, and is the text really drawn.
  const ScreenFit::Rect view = window_->viewport();
  const ScreenFit::Size screen = window_->virtualSize();
  const float sx = static_cast<float>(view.w) / static_cast<float>(screen.w);
  const float sy = static_cast<float>(view.h) / static_cast<float>(screen.h);
  const auto box = [&](Vec2 center, Vec2 size) {
    char out[96];
    std::snprintf(out, sizeof out, "%d %d %d %d",
                  static_cast<int>(std::lround(static_cast<float>(view.x) + (center.x - size.x / 2) * sx)),
                  static_cast<int>(std::lround(static_cast<float>(view.y) + (center.y - size.y / 2) * sy)),
                  static_cast<int>(std::lround(size.x * sx)), static_cast<int>(std::lround(size.y * sy)));
    return std::string(out);
  };
  const auto colour = [](Color c) {
    char out[16];
    const auto channel = [](float v) {
      return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b),
                  channel(c.a));
    return std::string(out);
  };
  const RenderSystem& render = engine_->System<RenderSystem>();
  const RenderSystem::SafeInsets in = render.safeInsets();
  const float w = static_cast<float>(view.w), h = static_cast<float>(view.h);
  char safe[96];
  std::snprintf(safe, sizeof safe, "Safe area: %d %d %d %d",
                static_cast<int>(std::lround(static_cast<float>(view.x) + in.left * w)),
                static_cast<int>(std::lround(static_cast<float>(view.y) + in.top * h)),
                static_cast<int>(std::lround((1 - in.left - in.right) * w)),
                static_cast<int>(std::lround((1 - in.top - in.bottom) * h)));
  Log::Write(safe);
  for (const DrawCommand& c : render.lastFrame().ui) {
    if (!c.source || c.color.a <= 0) continue;
    std::string path = c.source->name;
    for (const GameObject* p = c.source->parent(); p; p = p->parent()) path = p->name + "/" + path;
    if (c.kind == DrawCommand::Kind::Text) {
      if (c.lines.empty()) continue;
      Log::Write("UI text " + box(c.TextCenter(), c.textSize) + " in " + box(c.center, c.size) + " fill " +
                 colour(c.color) + " outline " + colour(c.outline) + " at " + path + ": " +
                 std::string(c.text));
    } else {
      Log::Write("UI picture " + box(c.center, c.size) + " at " + path);
    }
  }
}

std::string DesktopGame::ScreenshotPath(int64_t frame) const {
  // With several frames each gets its number before the extension: shot.png -> shot-60.png.
  const std::string& path = options_.screenshotPath;
  if (options_.screenshotFrames.size() < 2) return path;
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  std::string numbered = hasExtension ? path.substr(0, dot) : path;
  numbered.append("-").append(std::to_string(frame));
  return hasExtension ? numbered + path.substr(dot) : numbered;
}

std::string DesktopGame::RecordingHeader(const std::string& scene) const {
  const std::string run = "--scene " + scene + " --seed " + std::to_string(options_.engine.seed);
  return "platformer session recording\nscene=" + scene + " seed=" + std::to_string(options_.engine.seed) +
         "\nreplay: platformer --replay FILE, or platformer-runner --input FILE " + run;
}
