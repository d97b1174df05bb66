/*
 * Builds a complete boss battle in code and gives tests pointers to its pieces. The constructor
 * makes the music and camera first, then fills an inactive ship with its components, guns, parts
 * and groups, and switches the ship on last, so nothing on it runs with half its fields set. Guns
 * and parts are kept here and in the boss's own lists in the same order, so an index means the
 * same in both. The engine owns the objects, so a pointer here is no longer good once its object
 * has been removed.
 */
#pragma once
#include <string>
#include <vector>

#include "audio/AudioLoop.h"
#include "combat/Boss.h"
#include "combat/Breakable.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "loot_test_world.h"
#include "scenery/CameraEffects.h"

// A battle made in code on the loot fixture: a hero, a "Music" loop, the camera, and a
// ship "Ship" under a mover with guns, each gun with a breakable part of 2 health that
// holds a character. Enemy groups and dialogue start switched off. The boss is created
// asleep; Wake() sets "awake".
struct BossWorld : LootWorld {
  NewPlayer* hero = Hero({0, 0});
  AudioLoop* music = nullptr;
  CameraNoise* noise = nullptr;
  GameObject* items = nullptr;  // BossItems > Mover > Ship
  GameObject* mover = nullptr;
  Boss* boss = nullptr;
  Animator* ship = nullptr;
  std::vector<Animator*> guns;
  std::vector<Breakable*> parts;
  GameObject *phase1 = nullptr, *phase2 = nullptr, *phase3 = nullptr, *spawnDialogue = nullptr,
             *dialogue = nullptr, *startBlock = nullptr;
  ParticleEmitter* release = nullptr;

  static constexpr const char* kSong = "music/boss.wav";
  static constexpr const char* kCharge = "sounds/charge.wav";
  static constexpr const char* kArm = "sounds/arm.wav";
  static constexpr const char* kRelease = "sounds/release.wav";
  static constexpr const char* kDrop = "sounds/drop.wav";

  // A partCount of -1 gives as many parts as guns, while 0 really means none: BossWorld(1, 3) has
  // one gun and three parts, BossWorld(0, 0) has neither.
  explicit BossWorld(int gunCount = 3, int partCount = -1) {
    hero->Hide(false);
    MakeMusic();
    noise = MakeCamera();
    items = engine.CreateObject("BossItems");
    mover = engine.CreateObject("Mover", items);
    mover->transform().SetPosition(Vec3{10, 6});
    GameObject* s = Inactive("Ship", {10, 6}, mover);
    ship = s->AddComponent<Animator>();
    ship->controller = Controller({{"awake", "bool"},
                                   {"completedSequence", "bool"},
                                   {"die", "trigger"},
                                   {"hurt", "trigger"},
                                   {"hit", "trigger"}});
    s->AddComponent<SpriteRenderer>();
    boss = s->AddComponent<Boss>();
    boss->shipAnimator = ship;
    // The hover offset from the hero: with the hero at (20, 1) the ship settles at (20, 6).
    boss->goToPosition = {0, 5, 0};
    boss->shootPrepTime = 1;
    boss->bossSong = Clip(kSong);
    boss->chargeSound = Clip(kCharge);
    boss->initializeGunsSound = Clip(kArm);
    boss->releaseSound = Clip(kRelease);
    boss->ballDropSound = Clip(kDrop);
    // The bomb is the template "A", which is why tests count bombs by that name.
    boss->bomb = Load("A");
    boss->cannon = engine.CreateObject("Cannon", s);
    release = engine.CreateObject("Release", s)->AddComponent<ParticleEmitter>();
    boss->poundParticles = release;
    for (int i = 0; i < gunCount; ++i) AddGun(s, i);
    for (int i = 0; i < (partCount < 0 ? gunCount : partCount); ++i) AddPart(s, i);
    phase1 = Group("Phase1", &Boss::enemiesPhase1);
    phase2 = Group("Phase2", &Boss::enemiesPhase2);
    phase3 = Group("Phase3", &Boss::enemiesPhase3);
    spawnDialogue = Group("SpawnDialogue", &Boss::spawnEnemiesDialogue);
    dialogue = Inactive("Dialogue2", {0, 0});
    boss->dialogue2 = dialogue->AddComponent<DialogueTrigger>();
    startBlock = engine.CreateObject("StartBlock");
    // The empty entry means that start-up has to step over a null object.
    boss->destroyStartObjects = {startBlock, nullptr};
    s->SetActive(true);
    Frames(1);
  }

  // This sets the parameter and no more; the boss acts on it in a later frame, so callers step
  // frames afterwards.
  void Wake() { ship->SetBool("awake", true); }
  // Plays seconds of frames of a sixtieth.
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  int TriggerCount(const std::string& name) const {
    int n = 0;
    for (auto* g : guns) n += g->TriggerCount(name);
    return n;
  }
  // Breaks part i with as many hits as it has health.
  void Break(int i) {
    while (parts[i]->health > 0) parts[i]->Hit(1);
  }

 private:
  void MakeMusic() {
    GameObject* m = Inactive("Music", {0, 0});
    m->AddComponent<AudioSource>()->playOnAwake = false;
    m->AddComponent<BoxCollider2D>()->isTrigger = true;
    music = m->AddComponent<AudioLoop>();
    music->sound = Clip("music/level.wav");
    m->SetActive(true);
  }
  CameraNoise* MakeCamera() {
    GameObject* camera = engine.CreateObject("Camera");
    camera->AddComponent<FollowCamera>();
    auto* n = camera->AddComponent<CameraNoise>();
    camera->AddComponent<CameraEffects>();
    return n;
  }
  void AddGun(GameObject* s, int i) {
    GameObject* g = engine.CreateObject("Gun" + std::to_string(i), s);
    auto* a = g->AddComponent<Animator>();
    a->controller = Controller({{"begin", "trigger"},
                                {"prepareAndShoot", "bool"},
                                {"prepareDud", "bool"},
                                {"dropBalls", "trigger"},
                                {"dontDropBalls", "trigger"}});
    guns.push_back(a);
    boss->guns.push_back(a);
  }
  void AddPart(GameObject* s, int i) {
    GameObject* p = engine.CreateObject("Part" + std::to_string(i), s);
    p->AddComponent<SpriteRenderer>();
    auto* part = p->AddComponent<Breakable>();
    part->health = 2;
    // A broken part stays in the scene, so a test can hit it again and the pointers in both lists
    // stay good.
    part->destroyAfterHitting = false;
    // Both roles go to the ship's animator, so a part's "hit" and the ship's "hurt" can be counted
    // in one place.
    part->animator = ship;
    part->shipAnimator = ship;
    GameObject* held = engine.CreateObject("Held" + std::to_string(i), p);
    // Kinematic and a trigger until the part breaks, so the held character does not fall or
    // collide before then.
    held->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
    held->AddComponent<BoxCollider2D>()->isTrigger = true;
    part->holdingCharacter = held;
    parts.push_back(part);
    boss->gunsBreakableObjects.push_back(part);
  }
  // The field is a pointer to a member, so one helper makes a group and stores it in whichever
  // field of the boss the caller names.
  GameObject* Group(const std::string& name, Ref<GameObject> Boss::*field) {
    GameObject* g = Inactive(name, {0, 0});
    boss->*field = g;
    return g;
  }
};
