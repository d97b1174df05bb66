#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Sprite.h"

// A character, sign or device the hero talks to from inside its trigger zone. It opens
// the first phase of its conversation, or the second once the hero has the item or the
// gems it asks for; the second phase's close runs the exchange (UseItem).
class DialogueTrigger : public Behaviour {
 public:
  using Clip = std::shared_ptr<AudioClip>;

  bool autoHit = false;
  std::vector<Clip> audioLinesA;
  std::vector<Clip> audioLinesB;
  std::vector<Clip> audioChoices;
  std::string fileName;
  std::string fileNamePhase2;
  std::string characterName;
  std::string requiredItem;
  int requiredGems = 0;
  std::string getWhichItem;
  int getGemAmount = 0;
  std::shared_ptr<Sprite> getItemSprite;
  Ref<GameObject> deleteGameObject;
  Clip getSound;
  Ref<Animator> useItemAnimator;
  std::string useItemAnimatorBool;
  std::string finishTalkingAnimatorBool;
  Ref<GameObject> finishTalkingActivateObject;
  std::string finishTalkingActivateObjectString;
  bool sleeping = false;
  bool repeat = false;
  bool completed = false;
  Ref<Animator> icon;
  bool instantGet = false;

  static void Describe(TypeBuilder<DialogueTrigger>& t);

  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  // The exchange: signal, removal, reward, then payment.
  void UseItem();
  // Gives the reward once and marks the trigger done.
  void Collect();
  void InstantGet();

 private:
  bool IsHero(const Collider* other) const;
  bool IsGroundedHero(const Collider* other) const;
  bool RequirementMet() const;
  void StartConversation();
  void TakePayment();
  void ShowPrompt(bool show);
  void OfferTalk(bool offer);
};
