#pragma once
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIButton.h"

// One item of the main menu: the UI button on its object highlights the item while the
// pointer is over it and reacts when a pointer button goes down on it (a link, quitting).
// Its public operations are bound to UI buttons by the menu's content.
class MenuButton : public Behaviour {
 public:
  Ref<UIButton> ContinueButton;
  Ref<Animator> anim;
  int myIndex = 0;
  std::string openURL;
  bool quit = false;
  // The web pages behind the link keys "krolm" and "yandle": settings of the game.
  std::string krolmURL = "https://example.com/krolm";
  std::string yandleURL = "https://example.com/yandle";

  static void Describe(TypeBuilder<MenuButton>& t);

  void OnCreate() override;
  void OnTick() override;

  // Pointer hooks: every tick while hovered, and when a pointer button goes down on it.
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
  const std::string* LinkAddress() const;
  void OpenLink(const std::string& address);
  Routine ReturnToMenu();
};
