/*
 * Collects pickups in a loot world and checks what changes: inventory, gems, health, fuel,
 * animator triggers, sounds and the objects left in the scene. PickupWorld supplies the hero and
 * the HUD, and its Pickup method places a configured pickup. A frame then switches the pickup on,
 * after which the test calls Collect directly or lets a touching body trigger it. Tests look for a
 * collected pickup by name only after a further frame has run.
 */
#include "items/Collectable.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "loot_test_world.h"
#include "player/PlayerUI.h"

namespace {

using Type = Collectable::ItemType;

// The loot world with a HUD and a hero of 3 hit points and 100 fuel hovering at the origin.
struct PickupWorld : LootWorld {
  NewPlayer* hero = nullptr;
  Animator* hud = nullptr;

  PickupWorld() {
    GameObject* hudObject = engine.CreateObject("HUD");
    hud = hudObject->AddComponent<Animator>();
    // The controller declares just the "hurt" trigger, whose count the tests read as HUD pulses.
    hud->controller = LootWorld::Controller({{"hurt", "trigger"}});
    manager->playerUI = hudObject->AddComponent<PlayerUI>();
    manager->playerUI->animator = hud;
    hero = Hero();
  }

  // A pickup switched on at the next frame, with one collect sound.
  Collectable* Pickup(Type type, int amount, Vec2 at = {20, 0}, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject("Pickup", parent);
    // Inactive until its fields are filled in, so the pickup comes alive with its type, amount and
    // sounds already set.
    o->SetActive(false);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* pickup = o->AddComponent<Collectable>();
    pickup->itemType = type;
    pickup->itemAmount = amount;
    pickup->collectSounds = {LootWorld::Clip("sounds/pickup.wav")};
    o->SetActive(true);
    return pickup;
  }
  // Counts the default clip only, so a pickup given other clips does not show up here.
  int PickupSounds() { return static_cast<int>(OneShots("sounds/pickup.wav").size()); }
};

TEST(Collectable, EachKindGivesItsEffectAndAlwaysSoundsAndGoes) {
  struct Case {
    const char* what;
    Type type;
    // May be left empty when the world's starting state is what the case needs.
    std::function<void(PickupWorld&, Collectable&)> setUp;
    std::function<void(PickupWorld&)> check;
    int hudPulses;
  };
  auto picture = std::make_shared<Sprite>();
  // Every case collects 5. Gems go from 4 to 9, health from 2 to 7 although the hero starts with
  // 3, and fuel from 99.5 to 104.5. The maximum thus decides whether health or fuel is given at
  // all, not how much: at 3 health or 100 fuel nothing is added and the HUD does not pulse.
  const Case cases[] = {
      {"an item with its picture", Type::InventoryItem,
       [&](PickupWorld&, Collectable& c) { c.itemName = "key", c.image = picture; },
       [&](PickupWorld& w) { EXPECT_EQ(w.manager->inventory.at("key"), picture); }, 0},
      {"an item without a name gives nothing",
       Type::InventoryItem,
       {},
       [](PickupWorld& w) { EXPECT_TRUE(w.manager->inventory.empty()); },
       0},
      {"gems add up", Type::Gem, [](PickupWorld& w, Collectable&) { w.manager->gemAmount = 4; },
       [](PickupWorld& w) { EXPECT_EQ(w.manager->gemAmount, 9); }, 0},
      {"health below the maximum is not capped", Type::Health,
       [](PickupWorld& w, Collectable&) { w.hero->health = 2; },
       [](PickupWorld& w) { EXPECT_EQ(w.hero->health, 7); }, 1},
      {"health at the maximum heals nothing",
       Type::Health,
       {},
       [](PickupWorld& w) { EXPECT_EQ(w.hero->health, 3); },
       0},
      {"fuel below the maximum is not capped", Type::Ammo,
       [](PickupWorld& w, Collectable&) { w.hero->ammo = 99.5f; },
       [](PickupWorld& w) { EXPECT_FLOAT_EQ(w.hero->ammo, 104.5f); }, 1},
      {"fuel at the maximum adds nothing",
       Type::Ammo,
       {},
       [](PickupWorld& w) { EXPECT_FLOAT_EQ(w.hero->ammo, 100); },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PickupWorld w;
    Collectable* pickup = w.Pickup(c.type, 5);
    // Calling an empty std::function throws, hence the test.
    if (c.setUp) c.setUp(w, *pickup);
    w.Frames(1);
    pickup->Collect();
    c.check(w);
    EXPECT_EQ(w.hud->TriggerCount("hurt"), c.hudPulses);
    // The hero flashes in every case, even when the pickup had nothing to give.
    EXPECT_EQ(w.hero->animator->TriggerCount("flash"), 1);
    // Reads the pickup after Collect, so this must stay ahead of the next frame, by whose end the
    // object is gone. The size also shows that gems, health and fuel leave no inventory entry.
    EXPECT_EQ(w.manager->inventory.size(),
              c.type == Type::InventoryItem && !pickup->itemName.empty() ? 1u : 0u);
    w.Frames(1);
    EXPECT_EQ(w.PickupSounds(), 1);
    EXPECT_TRUE(w.Named("Pickup").empty());
  }
}

TEST(Collectable, OnlyTheHeroOrABodyOnTheCollectorLayerTakesIt) {
  struct Case {
    const char* toucher;
    int layer;
    bool takes;
  };
  const Case cases[] = {{"Hero", 9, true}, {"Collector", LootWorld::kCollector, true}, {"Enemy", 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toucher);
    PickupWorld w;
    // The hero's row drops the pickup on the hero at the origin. The other rows put it 6 units
    // away, inside their own block, so the hero cannot be the one who takes it.
    const Vec2 at = c.layer == 9 ? Vec2{0, 0} : Vec2{-6, 0};
    if (c.layer != 9)
      w.Block(c.toucher, at, {1, 1}, c.layer)->AddComponent<Rigidbody2D>()->bodyType =
          Rigidbody2D::BodyType::Kinematic;
    w.Pickup(Type::Gem, 2, at);
    w.Frames(3);
    EXPECT_EQ(w.manager->gemAmount, c.takes ? 2 : 0);
    // A refused pickup must still be in the scene, not just give no gems.
    EXPECT_EQ(w.Named("Pickup").empty(), c.takes);
  }
}

TEST(Collectable, AHeroOnTheCollectorLayerPassesBothTestsButTakesItOnce) {
  PickupWorld w;
  w.hero->gameObject()->SetLayer(LootWorld::kCollector);
  w.Pickup(Type::Gem, 2, {0, 0});
  w.Frames(3);
  // Taking it once for each test passed would give 4 gems and two sounds.
  EXPECT_EQ(w.manager->gemAmount, 2);
  EXPECT_EQ(w.PickupSounds(), 1);
}

TEST(Collectable, GoesWithABouncingParentButLeavesAnyOtherParent) {
  PickupWorld w;
  GameObject* shelf = w.engine.CreateObject("Shelf");
  GameObject* bouncy = w.engine.CreateObject("Bouncy");
  // The Bouncer is the only difference between the two parents, so it alone decides which one
  // goes.
  bouncy->AddComponent<Bouncer>();
  Collectable* onShelf = w.Pickup(Type::Gem, 1, {20, 0}, shelf);
  Collectable* onBouncer = w.Pickup(Type::Gem, 1, {30, 0}, bouncy);
  w.Frames(1);
  onShelf->Collect();
  onBouncer->Collect();
  w.Frames(1);
  EXPECT_EQ(w.Named("Shelf").size(), 1u);
  EXPECT_TRUE(w.Named("Bouncy").empty());
  EXPECT_TRUE(w.Named("Pickup").empty());
}

TEST(Collectable, SoundIsAnyOfItsClipsAtSixtyToAHundredPercent) {
  PickupWorld w;
  const std::vector<std::shared_ptr<AudioClip>> clips = {
      LootWorld::Clip("sounds/a.wav"), LootWorld::Clip("sounds/b.wav"), LootWorld::Clip("sounds/c.wav")};
  // With an even choice among three clips, the chance that 30 draws miss a given one is (2/3)^30,
  // about 5 in a million, so the test below can ask for all three.
  for (int i = 0; i < 30; ++i) {
    Collectable* pickup = w.Pickup(Type::Gem, 1);
    pickup->collectSounds = clips;
    w.Frames(1);
    pickup->Collect();
  }
  std::set<std::string> heard;
  for (auto& call : w.audio().calls()) {
    if (call.kind != HeadlessAudio::Kind::OneShot) continue;
    heard.insert(std::string(call.clip));
    EXPECT_GE(call.volume, 0.6f);
    EXPECT_LE(call.volume, 1.0f);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"sounds/a.wav", "sounds/b.wav", "sounds/c.wav"}));

  Collectable* silent = w.Pickup(Type::Gem, 1);
  silent->collectSounds.clear();
  w.Frames(1);
  // Drops the calls of the 30 pickups above, so whatever is logged from here on belongs to the
  // silent one.
  w.audio().Clear();
  silent->Collect();
  w.Frames(1);
  EXPECT_TRUE(w.audio().calls().empty());
  // 30 gems from the loop and 1 from the silent pickup: having no clips does not stop the effect
  // or the removal.
  EXPECT_EQ(w.manager->gemAmount, 31);
  EXPECT_TRUE(w.Named("Pickup").empty());
}

}  // namespace
