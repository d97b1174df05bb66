#pragma once

#include "engine/render/RenderSystem.h"

class Engine;

// The browser's side of the platform. On a web build it evaluates scripts in the
// hosting page, opens web addresses there and flushes each save to the browser's
// storage; elsewhere it leaves the engine's hooks as they are.
namespace WebPlatform {
// True in a web build.
bool InBrowser();
// The page's safe-area insets (a phone's notch and rounded corners) in canvas pixels;
// none outside a browser.
RenderSystem::SafeInsets PageSafeMargins();
// True once for each time the page was hidden since the last call: the game pauses
// rather than play on unseen. Never outside a browser.
bool TakePageHidden();
// Whether the page can take the whole screen (the browser's full-screen API; not an app
// installed to fill the screen anyway), whether it has it now, and asking for it or
// leaving it. Browsers grant it only just after a tap or key press. None outside a browser.
bool PageCanFullScreen();
bool PageFullScreen();
void SetPageFullScreen(bool full);
// Flushes every save to the browser's storage from now on (needs no engine, so the
// first scene's save is kept too).
void KeepSavesInBrowser();
// Installs the page's services on the engine (call once it exists, before the first
// frame): page scripts, web addresses, the page-owned canvas size, the save flush.
void Install(Engine& engine);
// Opening a web address goes through the engine's page-script hook: the address is
// passed as an escaped string literal, and only web schemes are opened. Usable on any
// target that can evaluate scripts (tests give the engine a recording hook).
void RouteOpenUrlThroughScript(Engine& engine);
}  // namespace WebPlatform
