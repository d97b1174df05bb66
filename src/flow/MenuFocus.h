#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec.h"
#include "engine/ui/UIButton.h"

struct InputFrame;

// Lets every menu be played without a pointer. The buttons below this object, in
// their order in the scene, form a list with one highlighted item: the vertical
// direction (keys, d-pad, stick) moves the highlight over the interactable ones,
// "Submit" or "Jump" presses it, "Cancel" or "Pause" goes back; the horizontal
// direction asks the highlighted item to step its value ("Step", +1 or -1). Moving the
// pointer onto any item highlights it, a disabled one too. Presses count when the
// button is released inside the menu, so the press that opened a menu, or the one that
// closes it, never reaches what lies under it. When menus are stacked, only the one
// opened last answers; a menu inside another owns its own buttons. While a key is being
// rebound no menu answers.
class MenuFocus : public Behaviour {
 public:
  Ref<GameObject> cursor;     // shown beside the highlighted item; may be empty
  Vec2 cursorOffset{-40, 0};  // from the middle of the item's left edge, canvas units
  std::shared_ptr<AudioClip> moveSound;
  std::shared_ptr<AudioClip> pressSound;  // an item pressed or its value stepped; may be empty
  Ref<AudioSource> audioSource;           // empty: the game manager's shared source
  std::vector<UICall> onBack;

  MenuFocus();
  MenuFocus(const MenuFocus&) = delete;
  MenuFocus& operator=(const MenuFocus&) = delete;
  ~MenuFocus() override;
  static void Describe(TypeBuilder<MenuFocus>& t);

  void OnEnable() override;
  void OnDisable() override;
  void OnTick() override;

  UIButton* focused() const { return focused_.get(); }
  // Highlights an item as the player's choice (its hover response and the move sound).
  void Focus(UIButton* item);
  // What a press of the highlighted item does; nothing when it is disabled.
  void PressFocused();
  void Back();

 private:
  // A button that reports presses and releases of its own, with key-repeat for the held
  // directions so that a long list can be scrolled by holding.
  struct Edge {
    bool held = false;
    bool armed = false;
    // Returns true on the release of a press that began while this menu answered.
    bool Released(bool nowHeld, bool answering);
  };
  struct Repeat {
    int direction = 0;
    float heldFor = 0;
    // The step to take this frame (-1, 0, +1).
    int Step(float axis, float dt);
  };

  // The menu's shown buttons, in lists kept between frames: an open menu allocates
  // nothing as it answers each frame. Valid until the next call.
  const std::vector<UIButton*>& Items() const;
  bool Answering() const;
  // The first interactable item, unless the highlighted one is still shown.
  void HighlightFirst(const std::vector<UIButton*>& items);
  static std::optional<Vec2> PointerIn(const InputFrame& frame);
  bool PointerMoved(Vec2 pointer);
  void FollowPointer(const std::vector<UIButton*>& items);
  void Move(const std::vector<UIButton*>& items, int step);
  void PlaceCursor();
  void Play(const std::shared_ptr<AudioClip>& clip);

  Ref<UIButton> focused_;
  bool chosen_ = false;  // the player moved the highlight at least once
  Edge submit_, back_;
  Repeat vertical_, horizontal_;
  static constexpr float kStill = 1e-4f;  // a share of the screen
  std::optional<Vec2> lastPointer_;       // a share of the screen; none until it has shown up
  mutable std::vector<UIButton*> allButtons_, shownButtons_;
};
