#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueBox.h"
#include "dialogue/DialogueTrigger.h"
#include "engine_test_world.h"
#include "items/GameManager.h"
#include "platform/AnimatorController.h"
#include "platform/AudioSystem.h"
#include "platform/BoxCollider2D.h"
#include "platform/Engine.h"
#include "platform/HeadlessAudio.h"
#include "platform/Rigidbody2D.h"
#include "platform/ScriptedInput.h"
#include "player/NewPlayer.h"

// A headless world with a game manager, the dialogue table, a conversation box drawn
// nowhere and a hovering hero. Frames last one physics step; input comes from scripts.
struct DialogueWorld {
  static constexpr float kFrame = 0.02f;

  Engine engine{TestEngineOptions(TEST_CONTENT_DIR)};
  GameManager* manager = nullptr;
  DialogueBox* box = nullptr;
  NewPlayer* hero = nullptr;

  DialogueWorld() {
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
    GameObject* h = engine.CreateObject("Hero");
    h->SetActive(false);
    h->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
    h->AddComponent<BoxCollider2D>();
    hero = h->AddComponent<NewPlayer>();
    hero->gravityModifier = 0;
    h->SetActive(true);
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

  void Play(const std::string& script) {
    ScriptedInput input;
    const std::string error = input.Parse(script);
    ASSERT_TRUE(error.empty()) << error;
    for (size_t i = 0; i < input.frameCount(); ++i) engine.Frame(input, kFrame);
  }
  void Hold(const std::string& values, int n) { Play(std::to_string(n) + "* " + values + "\n"); }
  void Frames(int n) { Hold("", n); }
  // One frame with the key down, one with it up.
  void Tap(const std::string& key) { Play(key + "=1\n\n"); }
  // Frames until the current line is typed out (at most a few seconds), and one more
  // in which the box sees the confirm keys up.
  void TypeOut() {
    for (int i = 0; i < 300 && box->typing; ++i) Frames(1);
    ASSERT_FALSE(box->typing);
    Frames(1);
  }
  std::string Shown() const { return box->textMesh->text; }

  static std::shared_ptr<AnimatorController> Controller(
      const std::vector<std::pair<std::string, std::string>>& parameters) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& [name, type] : parameters) list.push_back({{"name", name}, {"type", type}});
    std::string error;
    auto controller =
        AnimatorController::FromJson({{"parameters", list}, {"states", {{{"name", "Idle"}}}}}, "test", error);
    EXPECT_TRUE(controller) << error;
    return controller;
  }
  // A silent clip of the given length, recorded under its path.
  static std::shared_ptr<AudioClip> Clip(const std::string& path, float seconds = 0.1f) {
    auto clip =
        AudioClip::FromSamples(std::vector<int16_t>(static_cast<size_t>(8000 * seconds)), 1, 8000, path);
    return clip;
  }
  AudioSource* Source(GameObject* on, const std::string& name) {
    GameObject* o = engine.CreateObject(name, on);
    auto* source = o->AddComponent<AudioSource>();
    source->playOnAwake = false;
    return source;
  }
  UIText* Text(GameObject* on, const std::string& name) {
    return engine.CreateObject(name, on)->AddComponent<UIText>();
  }

  HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(engine.System<AudioSystem>().backend()); }
  std::vector<HeadlessAudio::Call> OneShots(const std::string& clip) {
    std::vector<HeadlessAudio::Call> out;
    for (auto& c : audio().calls())
      if (c.kind == HeadlessAudio::Kind::OneShot && c.clip == clip) out.push_back(c);
    return out;
  }
  int Shots(const std::string& clip) { return static_cast<int>(OneShots(clip).size()); }
  int Presses() const { return box->animator->TriggerCount("press"); }
};
