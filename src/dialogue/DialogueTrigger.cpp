#include "dialogue/DialogueTrigger.h"

#include "dialogue/DialogueBox.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(DialogueTrigger);

void DialogueTrigger::Describe(TypeBuilder<DialogueTrigger>& t) {
  FIELD(t, autoHit);
  FIELD(t, audioLinesA);
  FIELD(t, audioLinesB);
  FIELD(t, audioChoices);
  FIELD(t, fileName);
  FIELD(t, fileNamePhase2);
  FIELD(t, characterName);
  FIELD(t, requiredItem);
  FIELD(t, requiredGems);
  FIELD(t, getWhichItem);
  FIELD(t, getGemAmount);
  FIELD(t, getItemSprite);
  FIELD(t, deleteGameObject);
  FIELD(t, getSound);
  FIELD(t, useItemAnimator);
  FIELD(t, useItemAnimatorBool);
  FIELD(t, finishTalkingAnimatorBool);
  FIELD(t, finishTalkingActivateObject);
  FIELD(t, finishTalkingActivateObjectString);
  FIELD(t, repeat);
  FIELD(t, icon);
  FIELD(t, instantGet);
  t.Operation("UseItem", &DialogueTrigger::UseItem);
  t.Operation("Collect", &DialogueTrigger::Collect);
  t.Operation("InstantGet", &DialogueTrigger::InstantGet);
}

void DialogueTrigger::OnTriggerStay(Collider* other) {
  if (instantGet) InstantGet();
  if (!IsGroundedHero(other) || sleeping || completed) {
    ShowPrompt(false);
    if (IsHero(other)) OfferTalk(false);
    return;
  }
  ShowPrompt(true);
  OfferTalk(!autoHit);
  if (!autoHit && Input::GetAxis("Submit") <= 0) return;
  ShowPrompt(false);
  OfferTalk(false);
  StartConversation();
  // Until the hero steps out, a held "Submit" must not open the conversation again.
  sleeping = true;
}

void DialogueTrigger::OnTriggerExit(Collider* other) {
  if (!IsHero(other)) return;
  ShowPrompt(false);
  OfferTalk(false);
  sleeping = completed;
}

void DialogueTrigger::UseItem() {
  if (completed) return;
  if (!useItemAnimatorBool.empty() && useItemAnimator) useItemAnimator->SetBool(useItemAnimatorBool, true);
  if (deleteGameObject) Engine::Get().Destroy(deleteGameObject.get());
  Collect();
  TakePayment();
  repeat = false;
}

void DialogueTrigger::Collect() {
  if (completed) return;
  if (GameManager* manager = GameManager::Instance()) {
    if (!getWhichItem.empty()) manager->GetInventoryItem(getWhichItem, getItemSprite);
    manager->gemAmount += getGemAmount;
    if (getSound && manager->audioSource) manager->audioSource->PlayOneShot(getSound);
  }
  completed = true;
}

void DialogueTrigger::InstantGet() {
  if (GameManager* manager = GameManager::Instance()) manager->GetInventoryItem(getWhichItem, nullptr);
  instantGet = false;
}

bool DialogueTrigger::IsHero(const Collider* other) const {
  const NewPlayer* hero = NewPlayer::Instance();
  return hero && other->gameObject() == hero->gameObject();
}

bool DialogueTrigger::IsGroundedHero(const Collider* other) const {
  return IsHero(other) && NewPlayer::Instance()->grounded;
}

// A gem price decides alone; otherwise the required item, if any.
bool DialogueTrigger::RequirementMet() const {
  const GameManager* manager = GameManager::Instance();
  if (!manager) return false;
  if (requiredGems != 0) return manager->gemAmount >= requiredGems;
  return !requiredItem.empty() && manager->HasItem(requiredItem);
}

void DialogueTrigger::StartConversation() {
  GameManager* manager = GameManager::Instance();
  DialogueBox* box = manager && manager->dialogueBox ? manager->dialogueBox->As<DialogueBox>() : nullptr;
  if (!RequirementMet()) {
    if (box)
      box->Appear(fileName, characterName, this, false, audioLinesA, audioChoices, finishTalkingAnimatorBool,
                  finishTalkingActivateObject.get(), finishTalkingActivateObjectString, repeat);
    return;
  }
  if (fileNamePhase2.empty()) {
    UseItem();
    return;
  }
  if (box)
    box->Appear(fileNamePhase2, characterName, this, true, audioLinesB, audioChoices, "", nullptr, "",
                repeat);
}

// The item pays when it is held; otherwise the price. An empty item name never counts
// as held: the empty key that an instant give can leave must not make a trade free.
void DialogueTrigger::TakePayment() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  if (!requiredItem.empty() && manager->HasItem(requiredItem))
    manager->RemoveInventoryItem(requiredItem);
  else
    manager->gemAmount -= requiredGems;
}

void DialogueTrigger::ShowPrompt(bool show) {
  if (icon) icon->SetBool("active", show);
}

void DialogueTrigger::OfferTalk(bool offer) {
  // Touch screens get a talk button of their own while the hero can talk here: their
  // jump button would make the hero hop instead.
  Input::OfferControl("touch:talk", offer);
}
