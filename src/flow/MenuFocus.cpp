#include "flow/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIEventSystem.h"
#include "flow/MenuButton.h"
#include "player/GameManager.h"

REGISTER_COMPONENT(MenuFocus);

namespace {
// Menus opened and not yet closed, in the order they opened; the last one answers.
std::vector<MenuFocus*>& OpenMenus() {
  static std::vector<MenuFocus*> open = [] {
    std::vector<MenuFocus*> room;
    room.reserve(8);
    return room;
  }();
  return open;
}
void Forget(MenuFocus* menu) {
  auto& open = OpenMenus();
  open.erase(std::remove(open.begin(), open.end(), menu), open.end());
}

constexpr float kPressed = 0.5f;
constexpr float kFirstRepeat = 0.4f;
constexpr float kRepeat = 0.12f;

bool Usable(const UIButton* b) { return b && b->interactable && b->isActiveAndEnabled(); }

Vec2 ScreenSize() {
  auto* render = Engine::Get().FindSystem<RenderSystem>();
  return render ? render->screenSize() : Vec2{1920, 1080};
}
}  // namespace

MenuFocus::MenuFocus() {
  OpenMenus();  // made with the first menu, as its scene loads, not as it opens
  constexpr size_t kButtonRoom = 32;
  allButtons_.reserve(kButtonRoom);
  shownButtons_.reserve(kButtonRoom);
}

MenuFocus::~MenuFocus() { Forget(this); }

void MenuFocus::Describe(TypeBuilder<MenuFocus>& t) {
  FIELD(t, cursor);
  FIELD(t, cursorOffset);
  FIELD(t, moveSound);
  FIELD(t, pressSound);
  FIELD(t, audioSource);
  FIELD(t, onBack);
  t.Operation("Back", &MenuFocus::Back);
}

void MenuFocus::OnEnable() {
  Forget(this);
  OpenMenus().push_back(this);
  // Whatever is held as the menu opens belongs to what opened it.
  const Input& input = Engine::Get().input;
  submit_ = {input.Axis("Submit") > 0 || input.Axis("Jump") > 0, false};
  back_ = {input.Axis("Cancel") > 0 || input.Axis("Pause") > 0, false};
  vertical_ = {};
  horizontal_ = {};
  lastPointer_.reset();
  if (const auto pointer = PointerIn(input.current())) PointerMoved(*pointer);
  // A menu shown again after the screen it opened keeps its highlight.
  HighlightFirst(Items());
  PlaceCursor();
}

void MenuFocus::HighlightFirst(const std::vector<UIButton*>& items) {
  if (focused_ && focused_->isActiveAndEnabled()) return;
  auto first = std::find_if(items.begin(), items.end(), Usable);
  focused_ = first == items.end() ? nullptr : *first;
}

void MenuFocus::OnDisable() { Forget(this); }

bool MenuFocus::Answering() const {
  // A key being rebound is no menu's to act on.
  if (Engine::Get().input.capturing()) return false;
  return !OpenMenus().empty() && OpenMenus().back() == this;
}

bool MenuFocus::Edge::Released(bool nowHeld, bool answering) {
  const bool wasHeld = held;
  held = nowHeld;
  if (nowHeld && !wasHeld) armed = answering;
  if (nowHeld || !wasHeld) return false;
  const bool fire = armed && answering;
  armed = false;
  return fire;
}

int MenuFocus::Repeat::Step(float axis, float dt) {
  const int now = axis >= kPressed ? 1 : axis <= -kPressed ? -1 : 0;
  if (now != direction) {
    direction = now;
    heldFor = 0;
    return now;
  }
  if (now == 0) return 0;
  const float before = heldFor;
  heldFor += dt;
  // One step when the first repeat is due, then one per repeat period.
  if (heldFor < kFirstRepeat) return 0;
  const auto periods = [](float t) { return static_cast<int>(std::floor((t - kFirstRepeat) / kRepeat)); };
  return before < kFirstRepeat || periods(heldFor) > periods(before) ? now : 0;
}

void MenuFocus::OnTick() {
  // A menu is played by tapping its items: the play controls would only cover them.
  Input::PutTouchControlsAside(TouchAside::AllControls);
  const bool answering = Answering();
  const Input& input = Engine::Get().input;
  const bool pressed = submit_.Released(input.Axis("Submit") > 0 || input.Axis("Jump") > 0, answering);
  const bool back = back_.Released(input.Axis("Cancel") > 0 || input.Axis("Pause") > 0, answering);
  // Menus run while the game is paused: they count real time.
  const float dt = Time::unscaledDeltaTime();
  const int vertical = vertical_.Step(input.Axis("VerticalDirection"), dt);
  const int horizontal = horizontal_.Step(input.Axis("HorizontalDirection"), dt);
  if (!answering) return;

  const auto& items = Items();
  HighlightFirst(items);
  FollowPointer(items);
  // Up the screen is up the list.
  if (vertical != 0) Move(items, -vertical);
  if (horizontal != 0 && Usable(focused_.get()) && focused_->gameObject()->SendMessage("Step", horizontal))
    Play(pressSound);
  if (chosen_ && focused_) {
    // By index, without a list of its own; what a hover adds is not hovered.
    GameObject* hovered = focused_->gameObject();
    for (size_t i = 0, n = hovered->components().size(); i < n && i < hovered->components().size(); ++i)
      if (auto* item = hovered->components()[i]->As<MenuButton>()) item->OnHover();
  }
  if (pressed) PressFocused();
  if (back) Back();
  PlaceCursor();
}

const std::vector<UIButton*>& MenuFocus::Items() const {
  allButtons_.clear();
  gameObject()->GetComponentsInChildren<UIButton>(allButtons_);
  shownButtons_.clear();
  for (UIButton* b : allButtons_)
    if (b->isActiveAndEnabled() && b->gameObject()->GetComponentInParent<MenuFocus>() == this)
      shownButtons_.push_back(b);
  return shownButtons_;
}

std::optional<Vec2> MenuFocus::PointerIn(const InputFrame& frame) {
  if (!frame.values.contains(UIEventSystem::kPointerX)) return std::nullopt;
  return Vec2{frame.Get(UIEventSystem::kPointerX), frame.Get(UIEventSystem::kPointerY)};
}

bool MenuFocus::PointerMoved(Vec2 pointer) {
  // Kept as a share of the screen: the screen's pixel size changes with the scene's camera
  // while the pointer rests.
  const Vec2 screen = ScreenSize();
  const Vec2 share{pointer.x / screen.x, pointer.y / screen.y};
  const std::optional<Vec2> before = std::exchange(lastPointer_, share);
  return before && (std::fabs(share.x - before->x) > kStill || std::fabs(share.y - before->y) > kStill);
}

void MenuFocus::FollowPointer(const std::vector<UIButton*>& items) {
  const InputFrame& frame = Engine::Get().input.current();
  const std::optional<Vec2> now = PointerIn(frame);
  if (!now) return;
  const Vec2 pointer = *now;
  // Where the pointer rests when a menu opens (the window opening under it) is no choice;
  // a move or a press is.
  if (!PointerMoved(pointer) && frame.Get("Mouse0") <= 0) return;
  const Vec2 screen = ScreenSize();
  for (UIButton* item : items) {
    const UIElement* graphic = item->GetComponent<UIElement>();
    const Canvas* canvas = graphic ? graphic->canvas() : nullptr;
    if (canvas && graphic->CanvasRect(screen).Contains(canvas->FromScreen(pointer, screen))) {
      if (item != focused_.get()) Focus(item);
      chosen_ = true;
      return;
    }
  }
}

void MenuFocus::Move(const std::vector<UIButton*>& items, int step) {
  const int count = static_cast<int>(items.size());
  if (count == 0) return;
  auto at = std::find(items.begin(), items.end(), focused_.get());
  int index = at == items.end() ? -1 : static_cast<int>(at - items.begin());
  for (int tried = 0; tried < count; ++tried) {
    index = ((index + step) % count + count) % count;
    if (Usable(items[static_cast<size_t>(index)])) {
      Focus(items[static_cast<size_t>(index)]);
      return;
    }
  }
}

void MenuFocus::Focus(UIButton* item) {
  const bool moved = item != focused_.get();
  focused_ = item;
  chosen_ = true;
  if (moved) Play(moveSound);
  if (item)
    for (MenuButton* button : item->gameObject()->GetComponents<MenuButton>()) button->OnHover();
  PlaceCursor();
}

void MenuFocus::PressFocused() {
  UIButton* item = focused_.get();
  if (!Usable(item)) return;
  // The item's own reactions (highlight animation, link, quit) come before its bindings,
  // as with a pointer press and release.
  for (MenuButton* button : item->gameObject()->GetComponents<MenuButton>()) button->OnClick();
  Play(pressSound);
  item->Click();
}

void MenuFocus::Back() { RunCalls(onBack, {"Menu \"", gameObject()->name, "\" going back"}); }

void MenuFocus::PlaceCursor() {
  GameObject* mark = cursor.get();
  if (!mark) return;
  const UIButton* item = focused_.get();
  const UIElement* graphic = item && item->isActiveAndEnabled() ? item->GetComponent<UIElement>() : nullptr;
  mark->SetActive(graphic != nullptr);
  if (!graphic) return;
  const Vec3 at = item->transform().position();
  const float halfWidth = graphic->size.x * std::fabs(item->transform().lossyScale().x) / 2;
  mark->transform().SetPosition({at.x - halfWidth + cursorOffset.x, at.y + cursorOffset.y, at.z});
}

void MenuFocus::Play(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return;
  AudioSource* source = audioSource.get();
  if (!source)
    if (GameManager* manager = GameManager::Instance()) source = manager->audioSource.get();
  if (source) source->PlayOneShot(clip);
}
