#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueBox.h"
#include "dialogue/DialogueTrigger.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "hero_test_support.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"
#include "test_world_base.h"

// A headless world with a game manager, the dialogue table, a conversation box drawn
// nowhere and a hovering hero. Frames last one physics step; input comes from scripts.
struct DialogueWorld : TestWorldBase {
  static constexpr float kFrame = 0.02f;

  GameManager* manager = nullptr;
  DialogueBox* box = nullptr;
  NewPlayer* hero = nullptr;

  DialogueWorld() : TestWorldBase(TestEngineOptions(TEST_CONTENT_DIR), kFrame) {
    GameObject* m = engine.CreateObject("GameManager");
    m->AddComponent<AudioSource>()->playOnAwake = false;
    manager = m->AddComponent<GameManager>();
    MakeBox();
    MakeHero();
    Frames(1);
    hero->frozen = false;
  }

  void MakeBox() {
    GameObject* o = engine.CreateObject("DialogueBox");
    box = o->AddComponent<DialogueBox>();
    box->dialogue = o->AddComponent<Dialogue>();
    box->animator = o->AddComponent<Animator>();
    box->animator->controller = Controller(
        {{"active", "bool"}, {"press", "trigger"}, {"hasChoices", "bool"}, {"choiceSelection", "int"}});
    box->audioSource = Source(o, "BoxClicks");
    box->dialogueAudioSource = Source(o, "BoxVoice");
    box->textMesh = Text(o, "Text");
    box->nameMesh = Text(o, "Name");
    box->choice1Mesh = Text(o, "Choice1");
    box->choice2Mesh = Text(o, "Choice2");
    box->typeSounds = {Clip("sounds/type_a.wav"), Clip("sounds/type_b.wav")};
    box->selectionSound = Clip("sounds/select.wav");
  }

  void MakeHero() {
    hero = HoveringHero(*this, {0, 0});
    hero->gameObject()->SetActive(true);
  }

  // A trigger whose zone nobody overlaps: tests report the hero's stay themselves.
  DialogueTrigger* Trigger(const std::string& fileName, const std::string& name = "Villager") {
    GameObject* o = engine.CreateObject(name);
    auto* trigger = o->AddComponent<DialogueTrigger>();
    trigger->fileName = fileName;
    trigger->characterName = name;
    trigger->icon = o->AddComponent<Animator>();
    trigger->icon->controller = Controller({{"active", "bool"}});
    return trigger;
  }
  Collider* HeroCollider() const { return hero->GetComponent<BoxCollider2D>(); }
  // The hero stands in the zone for one physics step with these input values.
  void Stay(DialogueTrigger* trigger, const std::string& input = "", bool grounded = true) {
    SetInput(input);
    hero->grounded = grounded;
    trigger->OnTriggerStay(HeroCollider());
  }
  void SetInput(const std::string& values) {
    ScriptedInput script;
    ASSERT_TRUE(script.Parse(values + "\n").empty());
    InputFrame frame;
    script.Next(frame);
    engine.input.BeginFrame(frame);
  }

  // Opens a conversation the way a trigger does, with no finish actions.
  void Open(const std::string& key, DialogueTrigger* by = nullptr, bool useItemAfterClose = false,
            std::vector<DialogueBox::Clip> lines = {}, std::vector<DialogueBox::Clip> options = {},
            bool repeat = false) {
    box->Appear(key, "Elder", by, useItemAfterClose, lines, options, "", nullptr, "", repeat);
  }

  // Frames until the current line is typed out (at most a few seconds), and one more
  // in which the box sees the confirm keys up.
  void TypeOut() {
    for (int i = 0; i < 300 && box->typing; ++i) Frames(1);
    ASSERT_FALSE(box->typing);
    Frames(1);
  }
  std::string Shown() const { return box->textMesh->text; }

  AudioSource* Source(GameObject* on, const std::string& name) {
    GameObject* o = engine.CreateObject(name, on);
    auto* source = o->AddComponent<AudioSource>();
    source->playOnAwake = false;
    return source;
  }
  UIText* Text(GameObject* on, const std::string& name) {
    return engine.CreateObject(name, on)->AddComponent<UIText>();
  }

  int Presses() const { return box->animator->TriggerCount("press"); }
};
