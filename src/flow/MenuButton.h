#pragma once
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIButton.h"
#include "flow/LinkTable.h"

// One item of the main menu: it reacts when a pointer button goes down on it (a link,
// quitting) and, through the menu's MenuFocus, highlights itself while the pointer is
// over it or the keys or gamepad chose it. Its public operations are bound to UI buttons
// by the menu's content. A link item whose address is empty hides itself, and so does a
// quit item where the game cannot quit (in a web page).
class MenuButton : public Behaviour {
 public:
  Ref<UIButton> ContinueButton;
  Ref<Animator> anim;
  int myIndex = 0;
  std::string openURL;
  bool quit = false;
  // The web pages behind the link keys; none set: the content's links file.
  std::shared_ptr<LinkTable> links;

  static void Describe(TypeBuilder<MenuButton>& t);

  void OnCreate() override;
  void OnTick() override;

  // While highlighted (every tick), and when pressed: a pointer button going down on it,
  // or the menu's press of its highlighted item.
  void OnHover();
  void OnClick();

  // Continue: the last scene in which a hero was created.
  void ButtonClicked();
  // New game. The binding's number is ignored: a new game always starts at scene 2.
  void LoadSceneOnClick(int Cutscene1);
  void CloseApp();
  void DeleteAll();

 private:
  bool PointerOver() const;
  bool IsLink() const;
  bool Quits() const;
  const std::string& LinkAddress() const;
  void OpenLink(const std::string& address);
  Routine ReturnToMenu();
};
