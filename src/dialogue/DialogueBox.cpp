#include "dialogue/DialogueBox.h"

#include <algorithm>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueTrigger.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(DialogueBox);

namespace {
constexpr float kOptionVoiceDelay = 0.1f;
constexpr float kVoiceDelay = 0.4f;
constexpr float kTypeWait = 0.01f;
constexpr float kReleaseDelay = 1;

void SetText(const Ref<UIText>& mesh, const std::string& text) {
  if (mesh) mesh->text = text;
}

const std::string& At(DialogueBox::LineView lines, int i) {
  static const std::string none;
  return i >= 0 && i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)] : none;
}
}  // namespace

void DialogueBox::Describe(TypeBuilder<DialogueBox>& t) {
  FIELD(t, animator);
  FIELD(t, audioSource);
  FIELD(t, dialogueAudioSource);
  FIELD(t, selectionSound);
  FIELD(t, typeSounds);
  FIELD(t, textMesh);
  FIELD(t, nameMesh);
  FIELD(t, choice1Mesh);
  FIELD(t, choice2Mesh);
  FIELD(t, dialogue);
  t.Operation("Confirm", &DialogueBox::Confirm);
  t.Operation("ChooseOption", &DialogueBox::ChooseOption);
}

DialogueBox::DialogueBox() {
  // Room for the keys looked up and the texts a conversation sets, made while the scene
  // loads so that opening one allocates nothing.
  constexpr size_t kKeyRoom = 64;
  keyScratch_.reserve(kKeyRoom);
  fileName.reserve(kKeyRoom);
  finishTalkingAnimatorBool.reserve(kKeyRoom);
  finishTalkingActivateGameObjectString.reserve(kKeyRoom);
  constexpr size_t kVoiceRoom = 32;
  audioLines.reserve(kVoiceRoom);
  audioChoices.reserve(kVoiceRoom);
}

void DialogueBox::OnEnable() {
  // The typed line grows a letter at a time: room for the table's longest line up front.
  if (!dialogue) return;
  size_t longest = 0;
  for (const auto& [key, lines] : dialogue->dialogue)
    for (const std::string& line : lines) longest = std::max(longest, line.size());
  for (const Ref<UIText>& mesh : {textMesh, nameMesh, choice1Mesh, choice2Mesh})
    if (mesh) mesh->text.reserve(longest);
}

void DialogueBox::OnCreate() {
  // Every option rule starts from option 1 selected.
  SetChoiceSelection(1);
  // A scene that does not wire the box to its game manager still gets conversations.
  GameManager* manager = GameManager::Instance();
  if (manager && !manager->dialogueBox) manager->dialogueBox = this;
}

void DialogueBox::Appear(const std::string& fName, const std::string& characterName,
                         DialogueTrigger* dTrigger, bool useItemAfterClose, const std::vector<Clip>& audioL,
                         const std::vector<Clip>& audioC, const std::string& finishTalkingAnimBool,
                         GameObject* finishTalkingActivateGObject,
                         const std::string& finishTalkingActivateGOString, bool r) {
  const Lines* lines = Conversation(fName);
  if (!lines) {
    Log::Write("Dialogue box: no conversation \"" + fName + "\" in the dialogue table; nothing opened");
    return;
  }
  // A second opening would run two conversations through one set of pages.
  if (activated) {
    Log::Write("Dialogue box: \"" + fName + "\" asked to open while \"" + fileName + "\" is open; ignored");
    return;
  }
  repeat = r;
  finishTalkingAnimatorBool = finishTalkingAnimBool;
  finishTalkingActivateGameObject = finishTalkingActivateGObject;
  finishTalkingActivateGameObjectString = finishTalkingActivateGOString;
  dialogueTrigger = dTrigger;
  SetOptionTexts("", "");
  fileName = fName;
  audioLines = audioL;
  audioChoices = audioC;
  if (useItemAfterClose) currentDialogueTrigger = dialogueTrigger;
  SetText(nameMesh, characterName);
  characterDiologue = *lines;
  if (const Lines* choices = Conversation(fName, "Choice1")) {
    choiceDiologue = *choices;
    choiceLocation = GetChoiceLocation();
  } else {
    choiceDiologue = {};
    choiceLocation = LastLine();
  }
  if (animator) animator->SetBool("active", true);
  activated = true;
  if (NewPlayer* hero = NewPlayer::Instance()) hero->Freeze(true);
  StartRoutine(Advance(), "Advance");
}

int DialogueBox::GetChoiceLocation() const {
  const LineView choices = ChoiceLines();
  for (size_t i = 0; i < choices.size(); ++i)
    if (!choices[i].empty()) return static_cast<int>(i);
  return 0;
}

void DialogueBox::ShowChoices(bool show) {
  if (animator) animator->SetBool("hasChoices", show);
  if (!show) return;
  const Lines* option2 = Conversation(fileName, "Choice2");
  SetOptionTexts(At(ChoiceLines(), choiceLocation), option2 ? At(*option2, choiceLocation) : At({}, 0));
}

Routine DialogueBox::Advance() {
  ++index;
  typing = true;
  if (ableToAdvance && animator) animator->SetTrigger("press");
  if (choiceLocation != index) ShowChoices(false);
  // Option 2 was taken: its voice answers before the next line starts.
  if (index == choiceLocation + 1 && HasChoices() && !audioChoices.empty()) {
    if (audioSource) audioSource->Stop();
    co_await WaitSeconds{kOptionVoiceDelay};
    if (const Clip voice = OptionVoice()) {
      PlayVoice(voice);
      co_await WaitSeconds{voice->length};
    }
  }
  SetText(textMesh, "");
  StartRoutine(TypeText(), "TypeText");
  co_await WaitSeconds{kVoiceDelay};
  if (choiceLocation == index && HasChoices()) ShowChoices(true);
  if (audioLines.empty()) co_return;
  if (dialogueAudioSource) dialogueAudioSource->Stop();
  if (index < static_cast<int>(audioLines.size())) PlayVoice(audioLines[static_cast<size_t>(index)]);
}

Routine DialogueBox::TypeText() {
  const int at = index;
  // A stopped earlier line must not leave a count that never meets this line's length.
  cPos = 0;
  if (At(CharacterLines(), at).empty()) {
    typing = false;
    co_return;
  }
  // The line is read from the table at each letter: it is not copied, and a table gone
  // meanwhile ends the typing.
  for (size_t i = 0; i < At(CharacterLines(), at).size(); ++i) {
    const std::string& line = At(CharacterLines(), at);
    if (++cPos == static_cast<int>(line.size())) {
      typing = false;
      cPos = 0;
    }
    if (textMesh) textMesh->text += line[i];
    PlayTypeSound();
    co_await WaitSeconds{kTypeWait};
  }
}

Routine DialogueBox::Close() {
  if (choiceLocation == index && HasChoices() && !audioChoices.empty()) {
    if (audioSource) audioSource->Stop();
    co_await WaitSeconds{kOptionVoiceDelay};
    PlayVoice(OptionVoice());
  }
  if (currentDialogueTrigger) currentDialogueTrigger->UseItem();
  ResetAfterClose();
  RunFinishActions();
  if (!repeat && dialogueTrigger) dialogueTrigger->completed = true;
  dialogueTrigger.reset();
  finishTalkingAnimatorBool.clear();
  finishTalkingActivateGameObject.reset();
  finishTalkingActivateGameObjectString.clear();
  co_await WaitSeconds{kReleaseDelay};
  if (NewPlayer* hero = NewPlayer::Instance()) hero->Freeze(false);
  SetChoiceSelection(1);
}

void DialogueBox::ResetAfterClose() {
  activated = false;
  if (animator) animator->SetBool("active", false);
  StopRoutine("TypeText");
  // A line closed within its first 0.4 s must not show options or speak on a hidden box.
  StopRoutine("Advance");
  index = -1;
  submitKeyIsDown = false;
  ableToAdvance = false;
  extendConvo = false;
  choiceLocation = 0;
  ShowChoices(false);
}

void DialogueBox::RunFinishActions() {
  if (!finishTalkingAnimatorBool.empty() && dialogueTrigger) {
    auto* trigger = dialogueTrigger->gameObject()->GetComponent<DialogueTrigger>();
    if (trigger && trigger->useItemAnimator)
      trigger->useItemAnimator->SetBool(finishTalkingAnimatorBool, true);
  }
  if (finishTalkingActivateGameObject) {
    finishTalkingActivateGameObject->SetActive(true);
  } else if (!finishTalkingActivateGameObjectString.empty()) {
    GameObject* target = Engine::Get().Find(finishTalkingActivateGameObjectString);
    if (auto* box = target ? target->GetComponent<BoxCollider2D>() : nullptr) box->SetEnabled(true);
  }
}

void DialogueBox::OnTick() {
  if (activated) {
    // The hero stands still while the box shows, and the box and its options answer
    // taps: the touch pad and buttons would only cover its ends on a phone.
    Input::PutTouchControlsAside(TouchAside::PlayControls);
    OnConfirmPressed();
    OnConfirmReleased();
    OnOptionPressed();
    if (horizontalKeyIsDown && !OptionHeld()) horizontalKeyIsDown = false;
  }
  tappedConfirm_ = tappedOption_ = false;
}

bool DialogueBox::ConfirmHeld() const {
  return tappedConfirm_ || Input::GetAxis("Submit") > 0 || Input::GetAxis("Jump") > 0;
}

bool DialogueBox::ConfirmReleased() const {
  return !tappedConfirm_ && Input::GetAxis("Submit") < 0.001f && Input::GetAxis("Jump") < 0.001f;
}

bool DialogueBox::OptionHeld() const { return tappedOption_ || Input::GetAxis("Fire1") != 0; }

// Taps reach the box through the menus drawn over it while the game is paused.
bool DialogueBox::TakesTaps() const { return activated && Time::timeScale() > 0; }

void DialogueBox::Confirm() {
  if (TakesTaps()) tappedConfirm_ = true;
}

void DialogueBox::ChooseOption(int option) {
  if (!TakesTaps() || !animator || !animator->GetBool("hasChoices") || (option != 1 && option != 2)) return;
  if (option == ChoiceSelection()) {
    tappedConfirm_ = true;
  } else if (option == 2) {
    // The option input selects option 2 and goes on with it.
    tappedOption_ = true;
  } else {
    // The option input would only toggle back to option 1; the tap also takes it.
    SetChoiceSelection(1);
    extendConvo = false;
    if (audioSource && selectionSound) audioSource->PlayOneShot(selectionSound);
    tappedConfirm_ = true;
  }
}

void DialogueBox::OnConfirmPressed() {
  if (!ConfirmHeld() || submitKeyIsDown) return;
  submitKeyIsDown = true;
  if (!typing) MoveOn(!extendConvo || index >= LastLine());
}

void DialogueBox::OnConfirmReleased() {
  if (!submitKeyIsDown || !ConfirmReleased() || typing) return;
  submitKeyIsDown = false;
  if (index == 0) ableToAdvance = true;
}

void DialogueBox::OnOptionPressed() {
  if (!OptionHeld() || horizontalKeyIsDown || !animator || !animator->GetBool("hasChoices")) return;
  if (ChoiceSelection() == 1) {
    SetChoiceSelection(2);
    extendConvo = true;
    submitKeyIsDown = true;
    if (!typing) MoveOn(index >= LastLine());
  } else {
    SetChoiceSelection(1);
    extendConvo = false;
  }
  if (audioSource && selectionSound) audioSource->PlayOneShot(selectionSound);
  horizontalKeyIsDown = true;
}

// On line 0 the first press only arms moving on, so the press that opened the
// conversation never skips its first page.
void DialogueBox::MoveOn(bool closeHere) {
  if (index >= choiceLocation && closeHere)
    StartRoutine(Close(), "Close");
  else if (ableToAdvance)
    StartRoutine(Advance(), "Advance");
  if (index == 0) ableToAdvance = true;
}

const DialogueBox::Lines* DialogueBox::Conversation(std::string_view key, std::string_view suffix) const {
  if (!dialogue) return nullptr;
  keyScratch_.assign(key).append(suffix);
  auto it = dialogue->dialogue.find(keyScratch_);
  return it == dialogue->dialogue.end() ? nullptr : &it->second;
}

int DialogueBox::ChoiceSelection() const { return animator ? animator->GetInteger("choiceSelection") : 1; }

void DialogueBox::SetChoiceSelection(int option) {
  if (animator) animator->SetInteger("choiceSelection", option);
}

DialogueBox::Clip DialogueBox::OptionVoice() const {
  const size_t option = ChoiceSelection() == 1 ? 0 : 1;
  return option < audioChoices.size() ? audioChoices[option] : nullptr;
}

void DialogueBox::PlayVoice(const Clip& clip) {
  if (clip && dialogueAudioSource) dialogueAudioSource->PlayOneShot(clip);
}

void DialogueBox::PlayTypeSound() {
  if (typeSounds.empty() || !audioSource) return;
  const Clip& click = typeSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(typeSounds.size())))];
  if (click) audioSource->PlayOneShot(click, Random::Range(0.3f, 0.5f));
}

void DialogueBox::SetOptionTexts(const std::string& option1, const std::string& option2) {
  SetText(choice1Mesh, option1);
  SetText(choice2Mesh, option2);
}
