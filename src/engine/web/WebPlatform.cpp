#include "engine/web/WebPlatform.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/TouchControls.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIText.h"
#include "engine/video/VideoPlayer.h"
#include "engine/web/JsString.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

void WebPlatform::RouteOpenUrlThroughScript(Engine& engine) {
  engine.hooks.openUrl = [&engine](const std::string& url) {
    const std::string script = WindowOpenScript(url);
    if (script.empty()) {
      Log::Write("OpenURL: not a web address, not opened: " + EscapeJsString(url));
      return;
    }
    if (!engine.EvaluateScript(script)) Log::Write("OpenURL: no page to open " + EscapeJsString(url) + " in");
  };
}

#ifndef __EMSCRIPTEN__

bool WebPlatform::InBrowser() { return false; }
RenderSystem::SafeInsets WebPlatform::PageSafeMargins() { return {}; }
bool WebPlatform::TakePageHidden() { return false; }
bool WebPlatform::PageCanFullScreen() { return false; }
bool WebPlatform::PageFullScreen() { return false; }
void WebPlatform::SetPageFullScreen(bool) {}
void WebPlatform::KeepSavesInBrowser() {}
void WebPlatform::Install(Engine&) {}

#else

namespace {
// Counts how often each virtual button went down, so the browser test can tell that
// one tap is one press (and that a touch is not also a mouse click).
class WebInputProbe : public EngineSystem {
 public:
  void RunPhase(FramePhase phase, float) override {
    if (phase != FramePhase::Input) return;
    const Input& input = Engine::Get().input;
    for (const auto& [name, value] : input.current().values)
      if (input.ButtonDown(name)) ++downs[name];
  }
  std::map<std::string, int> downs;
};

bool gPageHidden = false;

// The page's own event: the window's focus events do not come when a phone's browser
// goes to the background or another tab is chosen.
EM_BOOL PageVisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (event->hidden) gPageHidden = true;
  return EM_FALSE;
}

void FlushSaves() {
  EM_ASM({
    if (Module.flushSaves) Module.flushSaves();
  });
}
}  // namespace

bool WebPlatform::InBrowser() { return true; }

RenderSystem::SafeInsets WebPlatform::PageSafeMargins() {
  // The page measures env(safe-area-inset-*) in CSS pixels (index.html); 0 left, 1 top, 2 right, 3 bottom.
  const auto edge = [](int side) {
    return static_cast<float>(
        EM_ASM_DOUBLE({ return Module.safeAreaInset ? Module.safeAreaInset($0) : 0; }, side));
  };
  return {edge(0), edge(1), edge(2), edge(3)};
}

bool WebPlatform::TakePageHidden() { return std::exchange(gPageHidden, false); }

bool WebPlatform::PageCanFullScreen() {
  return EM_ASM_INT({ return Module.canFullScreen && Module.canFullScreen() ? 1 : 0; }) != 0;
}

bool WebPlatform::PageFullScreen() {
  return EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
}

void WebPlatform::SetPageFullScreen(bool full) {
  EM_ASM(
      {
        if (Module.setFullScreen) Module.setFullScreen($0 != 0);
      },
      full ? 1 : 0);
}

void WebPlatform::KeepSavesInBrowser() { Store::afterSave = FlushSaves; }

void WebPlatform::Install(Engine& engine) {
  engine.hooks.evaluateScript = [](const std::string& script) { emscripten_run_script(script.c_str()); };
  RouteOpenUrlThroughScript(engine);
  // The canvas always fills the page at the device's pixel ratio; a fixed window size
  // or a full-screen switch (which browsers allow only inside a gesture) would fight that.
  engine.hooks.setResolution = [](int width, int height, bool fullScreen) {
    Log::Write("Resolution: " + std::to_string(width) + "x" + std::to_string(height) +
               (fullScreen ? " full screen" : " windowed") + " asked; in a browser the page sets the size");
  };
  KeepSavesInBrowser();
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, PageVisibilityChanged);
  engine.System<WebInputProbe>();
}

// Small query hooks for the browser test (called from the page with Module.ccall).
extern "C" {
EMSCRIPTEN_KEEPALIVE float web_object_y(const char* name) {
  if (!Engine::Exists()) return std::numeric_limits<float>::quiet_NaN();
  GameObject* object = Engine::Get().Find(name);
  return object ? object->transform().position().y : std::numeric_limits<float>::quiet_NaN();
}

// The height of the first active object with a component of that registered type
// ("NewPlayer" finds the hero whatever its object is called).
EMSCRIPTEN_KEEPALIVE float web_component_y(const char* typeName) {
  if (!Engine::Exists()) return std::numeric_limits<float>::quiet_NaN();
  for (const auto& object : Engine::Get().objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components())
      if (component->type() && component->type()->name == typeName) return object->transform().position().y;
  }
  return std::numeric_limits<float>::quiet_NaN();
}

EMSCRIPTEN_KEEPALIVE int web_object_active(const char* name) {
  return Engine::Exists() && Engine::Get().Find(name) ? 1 : 0;
}

// Whether a shown UI text reads exactly so.
EMSCRIPTEN_KEEPALIVE int web_text_shown(const char* text) {
  if (!Engine::Exists()) return 0;
  for (const auto& object : Engine::Get().objects()) {
    const auto* shown = object->GetComponent<UIText>();
    if (shown && shown->isActiveAndEnabled() && shown->text == text) return 1;
  }
  return 0;
}

EMSCRIPTEN_KEEPALIVE double web_time_scale() { return Engine::Exists() ? Time::timeScale() : -1; }

// Whether the game offers an optional on-screen control now ("touch:talk").
EMSCRIPTEN_KEEPALIVE int web_offered(const char* control) {
  return Engine::Exists() && Engine::Get().input.offered().count(control) ? 1 : 0;
}

// A parameter of the animator on the active object of that name; NaN without one.
EMSCRIPTEN_KEEPALIVE double web_animator_value(const char* name, const char* parameter, int isBool) {
  const GameObject* object = Engine::Exists() ? Engine::Get().Find(name) : nullptr;
  const Animator* animator = object ? object->GetComponent<Animator>() : nullptr;
  if (!animator) return std::numeric_limits<double>::quiet_NaN();
  return isBool ? (animator->GetBool(parameter) ? 1 : 0) : animator->GetInteger(parameter);
}

// Where the middle of the shown, pressable button labelled `label` (or, for a button
// without a label, named so) is, as a fraction of the window (axis 0: x from the left,
// 1: y from the top); NaN when none is shown.
EMSCRIPTEN_KEEPALIVE float web_ui_button(const char* label, int axis) {
  constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
  if (!Engine::Exists()) return kNone;
  const auto* render = Engine::Get().FindSystem<RenderSystem>();
  if (!render) return kNone;
  const Vec2 screen = render->screenSize();
  const auto labelled = [label](const GameObject& object) {
    const auto* text = object.GetComponent<UIText>();
    return text && text->isActiveAndEnabled() && text->text == label;
  };
  for (const auto& object : Engine::Get().objects()) {
    const auto* button = object->GetComponent<UIButton>();
    const auto* graphic = object->GetComponent<UIElement>();
    if (!button || !graphic || !button->interactable || !button->isActiveAndEnabled() || !graphic->canvas())
      continue;
    bool found = object->name == label || labelled(*object);
    for (const Transform* child : object->transform().children())
      found = found || labelled(*child->gameObject());
    if (!found) continue;
    const Vec2 at = graphic->canvas()->ToScreen(graphic->CanvasRect(screen).center(), screen);
    return axis == 0 ? at.x / screen.x : at.y / screen.y;
  }
  return kNone;
}

EMSCRIPTEN_KEEPALIVE int web_scene_index() { return Engine::Exists() ? Engine::Get().sceneIndex() : -1; }

// Frames a film of the scene has played through; -1 when no film plays.
EMSCRIPTEN_KEEPALIVE double web_video_frame() {
  const VideoPlayer* player = Engine::Exists() ? Engine::Get().FindObjectOfType<VideoPlayer>() : nullptr;
  return player ? static_cast<double>(player->frame()) : -1;
}

EMSCRIPTEN_KEEPALIVE int web_button_downs(const char* name) {
  if (!Engine::Exists()) return 0;
  auto* probe = Engine::Get().FindSystem<WebInputProbe>();
  if (!probe) return 0;
  auto it = probe->downs.find(name);
  return it == probe->downs.end() ? 0 : it->second;
}

EMSCRIPTEN_KEEPALIVE int web_store_get(const char* key, int fallback) {
  return Engine::Exists() ? Engine::Get().store.GetInt(key, fallback) : fallback;
}

EMSCRIPTEN_KEEPALIVE int web_store_set(const char* key, int value) {
  if (!Engine::Exists()) return 0;
  Engine::Get().store.SetInt(key, value);
  return Engine::Get().store.Save() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void web_open_url(const char* url) {
  if (Engine::Exists()) Engine::Get().OpenURL(url);
}

// Where an on-screen control sits, as a fraction of the window (axis 0: x, 1: y).
EMSCRIPTEN_KEEPALIVE float web_touch_control(const char* control, int axis) {
  TouchControls layout;
  constexpr int kWidth = 1600, kHeight = 900;
  int width = kWidth, height = kHeight;
  emscripten_get_canvas_element_size("#canvas", &width, &height);
  if (width <= 0 || height <= 0) width = kWidth, height = kHeight;
  layout.Layout(width, height);
  if (std::string(control) == "pad") {
    const Vec2 c = layout.pad().center;
    return axis == 0 ? c.x / width : c.y / height;
  }
  for (const auto& b : layout.buttons())
    if (b.control == control) return axis == 0 ? b.center.x / width : b.center.y / height;
  return std::numeric_limits<float>::quiet_NaN();
}
}

#endif
