#pragma once

class Engine;

// The browser's side of the platform. On a web build it evaluates scripts in the
// hosting page, opens web addresses there and flushes each save to the browser's
// storage; elsewhere it leaves the engine's hooks as they are.
namespace WebPlatform {
// True in a web build.
bool InBrowser();
// Installs the page's services on the engine (call once it exists, before the first frame).
void Install(Engine& engine);
// Opening a web address goes through the engine's page-script hook: the address is
// passed as an escaped string literal, and only web schemes are opened. Usable on any
// target that can evaluate scripts (tests give the engine a recording hook).
void RouteOpenUrlThroughScript(Engine& engine);
}  // namespace WebPlatform
