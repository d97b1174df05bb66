#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UIText.h"
#include "player/ConversationBox.h"

class Dialogue;
class DialogueTrigger;

// The conversation box: freezes the hero, types each line of a conversation with clicks
// and a voice clip, offers two options on the line that carries them and, on closing,
// runs the opening trigger's exchange and finish actions, then frees the hero.
// Confirm is "Submit" or "Jump"; "Fire1" picks the second option. A tap or click on the
// box confirms as well, and one on an option takes that option (its UI buttons call
// Confirm and ChooseOption), so a touch player need not learn which control is which.
class DialogueBox : public ConversationBox {
 public:
  using Clip = std::shared_ptr<AudioClip>;
  using Lines = std::vector<std::string>;
  // Lines of the dialogue table, read in place: opening a conversation copies no text.
  using LineView = std::span<const std::string>;

  Ref<Animator> animator;
  Ref<AudioSource> audioSource;
  Ref<AudioSource> dialogueAudioSource;
  bool extendConvo = false;
  Clip selectionSound;
  int choiceLocation = 0;
  int index = -1;
  int cPos = 0;
  LineView characterDiologue;
  Ref<DialogueTrigger> dialogueTrigger;
  LineView choiceDiologue;
  std::string finishTalkingAnimatorBool;
  bool repeat = false;
  Ref<GameObject> finishTalkingActivateGameObject;
  std::string finishTalkingActivateGameObjectString;
  std::vector<Clip> audioLines;
  std::vector<Clip> audioChoices;
  std::vector<Clip> typeSounds;
  std::string fileName;
  bool submitKeyIsDown = true;
  bool horizontalKeyIsDown = true;
  bool ableToAdvance = false;
  bool typing = true;
  Ref<UIText> textMesh;
  Ref<UIText> nameMesh;
  Ref<UIText> choice1Mesh;
  Ref<UIText> choice2Mesh;
  Ref<Dialogue> dialogue;
  Ref<DialogueTrigger> currentDialogueTrigger;

  static void Describe(TypeBuilder<DialogueBox>& t);

  DialogueBox();
  void OnCreate() override;
  void OnEnable() override;
  void OnTick() override;

  // Opens the conversation fName; a key the table lacks opens nothing.
  void Appear(const std::string& fName, const std::string& characterName, DialogueTrigger* dTrigger,
              bool useItemAfterClose, const std::vector<Clip>& audioL, const std::vector<Clip>& audioC,
              const std::string& finishTalkingAnimBool, GameObject* finishTalkingActivateGObject,
              const std::string& finishTalkingActivateGOString, bool r);
  int GetChoiceLocation() const;
  void ShowChoices(bool show);

  // A tap on the box: one confirm press, taken in the next frame tick.
  void Confirm();
  // A tap on option 1 or 2 while they are shown: selects it and takes it, as the option
  // input and a confirm would.
  void ChooseOption(int option);

  Routine Advance();
  Routine Close();
  Routine TypeText();

 private:
  // The table's entry for key + suffix, found without making a new text.
  const Lines* Conversation(std::string_view key, std::string_view suffix = {}) const;
  bool HasChoices() const { return Conversation(fileName, "Choice1") != nullptr; }
  int LastLine() const { return static_cast<int>(CharacterLines().size()) - 1; }
  // The open conversation's lines while its table is there, none after.
  LineView CharacterLines() const { return dialogue ? characterDiologue : LineView(); }
  LineView ChoiceLines() const { return dialogue ? choiceDiologue : LineView(); }
  int ChoiceSelection() const;
  void SetChoiceSelection(int option);
  Clip OptionVoice() const;
  void PlayVoice(const Clip& clip);
  void PlayTypeSound();
  void SetOptionTexts(const std::string& option1, const std::string& option2);

  bool TakesTaps() const;
  bool ConfirmHeld() const;
  bool ConfirmReleased() const;
  bool OptionHeld() const;
  void OnConfirmPressed();
  void OnConfirmReleased();
  void OnOptionPressed();
  // The step a confirm or an option press takes on a fully typed line.
  void MoveOn(bool closeHere);
  void ResetAfterClose();
  void RunFinishActions();

  // Taps seen since the last frame tick; they count as presses held for that one tick.
  bool tappedConfirm_ = false;
  bool tappedOption_ = false;
  mutable std::string keyScratch_;
};
