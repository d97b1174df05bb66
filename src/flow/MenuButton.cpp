#include "flow/MenuButton.h"

#include <algorithm>
#include <iterator>

#include "engine/content/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/PlayerBindings.h"
#include "engine/ui/UIEventSystem.h"

REGISTER_COMPONENT(MenuButton);

namespace {
constexpr const char* kSceneIndexKey = "SceneIndex";
constexpr int kNewGameScene = 2;

// A saved index that names no scene (a save from an older scene list) is no progress:
// Continue would otherwise be offered and lead nowhere.
bool HasProgress(Engine& engine) {
  const int saved = engine.store.GetInt(kSceneIndexKey, 0);
  return saved > 0 && saved < engine.scenes().Count();
}
}  // namespace

void MenuButton::Describe(TypeBuilder<MenuButton>& t) {
  FIELD(t, ContinueButton);
  FIELD(t, anim);
  FIELD(t, myIndex);
  FIELD(t, openURL);
  FIELD(t, quit);
  t.Operation("ButtonClicked", &MenuButton::ButtonClicked);
  t.Operation("LoadSceneOnClick", &MenuButton::LoadSceneOnClick);
  t.Operation("CloseApp", &MenuButton::CloseApp);
  t.Operation("DeleteAll", &MenuButton::DeleteAll);
}

void MenuButton::OnCreate() {
  // The hero hides the cursor in every scene it plays in.
  Input::SetCursorVisible(true);
  if (HasProgress(Engine::Get()) && ContinueButton && !ContinueButton->interactable)
    ContinueButton->interactable = true;
  if (IsLink() && !links) {
    std::string error;
    links = Assets::Get<LinkTable>(LinkTable::kPath, error);
    if (!links) Log::Write("Menu: " + error + "; the links are not offered");
  }
  // A link that leads nowhere is not offered, nor a quit where the game cannot end.
  if (IsLink() ? LinkAddress().empty() : Quits() && !Engine::Get().canQuit()) gameObject()->SetActive(false);
}

void MenuButton::OnTick() {
  if (PointerOver() && (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1))) OnClick();
}

bool MenuButton::PointerOver() const {
  const UIButton* own = GetComponent<UIButton>();
  if (!own) return false;
  const InputFrame& frame = Engine::Get().input.current();
  const Vec2 pointer{frame.Get(UIEventSystem::kPointerX), frame.Get(UIEventSystem::kPointerY)};
  return Engine::Get().System<UIEventSystem>().ButtonAt(pointer) == own;
}

void MenuButton::OnHover() {
  if (anim) anim->SetInteger("index", myIndex);
}

void MenuButton::OnClick() {
  if (anim) anim->SetTrigger("select");
  if (IsLink() && !LinkAddress().empty()) OpenLink(LinkAddress());
  if (quit) CloseApp();
}

// By its own flag or by its button's binding.
bool MenuButton::Quits() const {
  const UIButton* button = GetComponent<UIButton>();
  return quit || (button && std::any_of(button->onClick.begin(), button->onClick.end(),
                                        [](const UICall& call) { return call.operation == "CloseApp"; }));
}

bool MenuButton::IsLink() const {
  return std::any_of(std::begin(LinkTable::kKeys), std::end(LinkTable::kKeys),
                     [&](const char* key) { return openURL == key; });
}

const std::string& MenuButton::LinkAddress() const {
  static const std::string none;
  return links ? links->Address(openURL) : none;
}

void MenuButton::OpenLink(const std::string& address) {
  // Inside a web page the platform's opener is the page's own window.open; asking the
  // page for a second one would open the address twice.
  Engine::Get().OpenURL(address);
  StartRoutine(ReturnToMenu(), "ReturnToMenu");
}

Routine MenuButton::ReturnToMenu() {
  co_await WaitSeconds{1};
  Engine::Get().LoadScene("menu");
}

void MenuButton::ButtonClicked() {
  Engine& engine = Engine::Get();
  engine.LoadScene(engine.store.GetInt(kSceneIndexKey, 0));
}

void MenuButton::LoadSceneOnClick(int /*Cutscene1*/) {
  Engine::Get().LoadScene(kNewGameScene);
  if (anim) anim->SetInteger("index", myIndex);
}

void MenuButton::CloseApp() {
  Engine::Get().Quit();
  Log::Write("Quit game!");
}

void MenuButton::DeleteAll() {
  // Progress goes; the player's options are no progress and stay.
  Engine& engine = Engine::Get();
  engine.store.DeleteAll();
  engine.playerSettings.Write(engine.store);
  PlayerBindings::Write(engine.bindings, engine.store);
}
