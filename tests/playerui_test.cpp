/*
 * Checks that the HUD follows the hero and the game manager. Hud assembles a bare one in code so
 * that a test can choose the easing, while ContentHud instantiates the game's template and runs
 * its real animations. The tests write values to the hero or manager, step frames, and read back
 * the smoothed widths, the counter's text and the number of getGem triggers. The first frame runs
 * the HUD's creation, so what a test sets before it decides the starting state.
 */
#include "player/PlayerUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemy_test_world.h"
#include "engine/core/Log.h"
#include "engine/ui/UIText.h"

namespace {

// A HUD built in code beside the world's hero and game manager: bars, a counter and a
// controller with the HUD's parameters. Its creation runs at the next frame.
struct Hud : EnemyWorld {
  PlayerUI* ui = nullptr;
  Animator* animator = nullptr;
  GameObject* healthBar = nullptr;
  GameObject* ammoBar = nullptr;
  UIText* counter = nullptr;

  explicit Hud(const std::string& contentRoot = TEST_CONTENT_DIR) : EnemyWorld({100, 0.5f}, contentRoot) {
    // The object starts inactive and is switched on at the end, once the controller and the
    // references to the bars and counter are in place for its creation.
    GameObject* hud = Inactive("HUD", {0, 0});
    animator = hud->AddComponent<Animator>();
    std::string error;
    // The controller has a single state and no transitions, so a trigger starts no animation here
    // and the tests merely count it.
    animator->controller = AnimatorController::FromJson({{"parameters",
                                                          {{{"name", "hurt"}, {"type", "trigger"}},
                                                           {{"name", "getGem"}, {"type", "trigger"}},
                                                           {{"name", "coverScreen"}, {"type", "trigger"}},
                                                           {{"name", "showTitle"}, {"type", "bool"}}}},
                                                         {"states", {{{"name", "Idle"}}}}},
                                                        "hud parameters", error);
    ui = hud->AddComponent<PlayerUI>();
    ui->animator = animator;
    healthBar = engine.CreateObject("HealthBar", hud);
    ammoBar = engine.CreateObject("AmmoBar", hud);
    counter = engine.CreateObject("Counter", hud)->AddComponent<UIText>();
    ui->healthBar = healthBar;
    ui->ammoBar = ammoBar;
    ui->gemAmountMesh = counter;
    manager->playerUI = ui;
    hud->SetActive(true);
  }
  int Pulses() const { return animator->TriggerCount("getGem"); }
};

}  // namespace

TEST(PlayerUICreation, StartsWithFullBarsAndTheCurrentCountAndPulsesOnce) {
  Hud h;
  // The count is set before the first frame because the counter takes its starting value at
  // creation.
  h.manager->gemAmount = 7;
  // Health 0 makes the check below telling: the smoothed width starts at 1 whatever health the
  // hero has.
  h.hero->health = 0;
  h.ui->gemAmountEase = 0;
  h.Frames(1);
  EXPECT_EQ(h.ui->healthBarWidthSmooth, 1) << "no glide yet at ease 0";
  EXPECT_EQ(h.ui->ammoBarWidthSmooth, 1);
  EXPECT_EQ(h.counter->text, "7");
  EXPECT_EQ(h.Pulses(), 1);
  h.manager->gemAmount = 20;
  h.Frames(100);
  EXPECT_EQ(h.counter->text, "7") << "at ease 0 the counter never moves";
  EXPECT_EQ(h.Pulses(), 1);
}

TEST(PlayerUIGems, ShowTheValueBeforeTheGlideRoundedHalfToEven) {
  struct Case {
    float shown;
    const char* text;
  };
  // Ties go to the even neighbour, so 2.5 shows 2 but 3.5 shows 4. The row with -0.5 must give a
  // plain 0 without a minus sign, and the last one must print all six digits.
  const Case cases[] = {{2.5f, "2"},  {3.5f, "4"},  {-2.5f, "-2"}, {-0.5f, "0"},
                        {2.49f, "2"}, {2.51f, "3"}, {0.4f, "0"},   {123456.5f, "123456"}};
  Hud h;
  h.Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // A target far above each shown value makes the glide rise in every case, so the smoothed
    // value must end the frame above the number that was printed.
    h.manager->gemAmount = 1000000;
    h.ui->gemAmountEase = 1;
    h.ui->gemAmountSmooth = c.shown;
    h.Frames(1);
    EXPECT_EQ(h.counter->text, c.text);
    EXPECT_GT(h.ui->gemAmountSmooth, c.shown) << "the glide comes after the text";
  }
}

TEST(PlayerUIGems, RisingTenGemsCountsThroughEveryNumberWithAPulsePerGemAndFallingGivesNone) {
  Hud h;
  h.ui->gemAmountEase = 2;
  h.Frames(1);
  // The pulse given at creation is left out of the counts that follow.
  const int atStart = h.Pulses();
  h.manager->gemAmount = 10;
  std::vector<std::string> shown;
  for (int i = 0; i < 400; ++i) {
    h.Frames(1);
    // Storing a text only when it changes reduces 400 frames to the sequence the player sees, so a
    // skipped number or a step back would break the comparison with 0 to 10.
    if (shown.empty() || shown.back() != h.counter->text) shown.push_back(h.counter->text);
  }
  std::vector<std::string> expected;
  for (int n = 0; n <= 10; ++n) expected.push_back(std::to_string(n));
  EXPECT_EQ(shown, expected);
  const int rising = h.Pulses() - atStart;
  // The number of pulses may fall up to two short of the ten gems but may not exceed them.
  EXPECT_GE(rising, 8);
  EXPECT_LE(rising, 10);

  h.manager->gemAmount = 3;
  h.Frames(400);
  EXPECT_EQ(h.counter->text, "3");
  EXPECT_EQ(h.Pulses() - atStart, rising) << "spending never pulses";
}

TEST(PlayerUIBars, FollowHealthAndFuelAsFractionsUnclampedAndEmptyWithoutAMaximum) {
  struct Case {
    const char* what;
    int health, maxHealth;
    float ammo;
    int maxAmmo;
    float healthWidth, ammoWidth;
  };
  // The widths are plain quotients: 5 of 3 gives 1.67 and -2 of 4 gives -0.5, neither held to the
  // range 0 to 1. A maximum of 0 gives width 0 instead of a division by zero.
  const Case cases[] = {
      {"full", 3, 3, 100, 100, 1, 1},
      {"part", 1, 4, 25, 100, 0.25f, 0.25f},
      {"over the maximum", 5, 3, 150, 100, 5 / 3.0f, 1.5f},
      {"negative: mirrored", -2, 4, -10, 100, -0.5f, -0.1f},
      {"no maximum", 2, 0, 40, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new HUD for each case starts again from full bars, so no width carries over from the case
    // before.
    Hud h;
    h.ui->transform().SetLocalScale({1, 2, 1});
    h.ui->healthBarWidthEase = h.ui->ammoBarWidthEase = 50;  // 50 × 0.02 s: the whole gap in one frame
    h.Frames(1);
    h.hero->health = c.health;
    h.hero->maxHealth = c.maxHealth;
    h.hero->ammo = c.ammo;
    h.hero->maxAmmo = c.maxAmmo;
    h.Frames(1);
    EXPECT_FLOAT_EQ(h.ui->healthBarWidth, c.healthWidth);
    // The bar's scale is put together from the smoothed width, the y scale of the HUD object, set
    // to 2 above, and 0 for z.
    EXPECT_EQ(h.healthBar->transform().localScale(), (Vec3{h.ui->healthBarWidthSmooth, 2, 0}));
    EXPECT_NEAR(h.healthBar->transform().localScale().x, c.healthWidth, 1e-5f);
    EXPECT_NEAR(h.ammoBar->transform().localScale().x, c.ammoWidth, 1e-5f);
    EXPECT_EQ(h.ammoBar->transform().localScale().y, 2);
  }
}

TEST(PlayerUIBars, GlideAFractionOfTheGapEachFrameAndHoldAtTimeScaleZero) {
  Hud h;
  h.ui->healthBarWidthEase = 5;
  h.Frames(1);
  h.hero->health = 1;
  h.hero->maxHealth = 4;
  const float before = h.ui->healthBarWidthSmooth;
  h.Frames(1);
  // At 0.02 s and ease 5 a frame closes a tenth of the gap. From a width of 1 towards 0.25, for
  // example, the bar goes to 0.925.
  EXPECT_FLOAT_EQ(h.ui->healthBarWidthSmooth, before + (0.25f - before) * 0.02f * 5);
  Time::SetTimeScale(0);
  const float held = h.ui->healthBarWidthSmooth;
  h.Frames(10);
  EXPECT_EQ(h.ui->healthBarWidthSmooth, held);
  // The scale is set on Time and not on this HUD, so it is put back to 1 before the test ends.
  Time::SetTimeScale(1);
}

TEST(PlayerUICover, WithoutTheCheckpointTheNamedSceneLoadsAndWithItTheHeroIsRevivedInPlace) {
  for (const bool checkpoint : {false, true}) {
    SCOPED_TRACE(checkpoint);
    // This content root has the scene Level, whose LevelMarker object proves below that it was
    // loaded.
    Hud h(TEST_FIXTURE_DIR "/enemies");
    h.Frames(1);
    // Holding this inventory item is what makes ResetScene revive the hero instead of loading the
    // scene.
    if (checkpoint) h.manager->GetInventoryItem("reachedCheckpoint", nullptr);
    h.hero->dead = true;
    h.hero->health = -1;
    h.ui->loadSceneName = "Level";
    h.ui->ResetScene();
    // The revival must be complete as soon as ResetScene returns, while the loaded scene is looked
    // for only after another frame.
    if (checkpoint) {
      EXPECT_FALSE(h.hero->dead);
      EXPECT_EQ(h.hero->health, h.hero->maxHealth);
      EXPECT_TRUE(h.hero->frozen) << "until the second cabinet reveals it";
    }
    h.Frames(1);
    EXPECT_EQ(h.engine.sceneName(), checkpoint ? "" : "Level");
    EXPECT_EQ(h.engine.Find("LevelMarker") != nullptr, !checkpoint);
  }
}

namespace {

// The game's HUD template beside the world's hero and game manager.
struct ContentHud : EnemyWorld {
  PlayerUI* ui = nullptr;
  Animator* animator = nullptr;
  ContentHud() {
    GameObject* hud = Instantiate("templates/HUD.json", {0, 0});
    ui = hud->GetComponent<PlayerUI>();
    animator = hud->GetComponent<Animator>();
    manager->playerUI = ui;
    Frames(40);  // the new scene's view opens (0.47 s) and the first gem pulse ends
  }
  // The last picture of the closing iris is up.
  bool Covered() const { return engine.Find("Iris5") != nullptr; }
};

}  // namespace

TEST(PlayerUICover, TheCoverAnimationClosesCallsResetSceneOnceAndOpensAgain) {
  for (const bool checkpoint : {false, true}) {
    SCOPED_TRACE(checkpoint);
    ContentHud h;
    ASSERT_EQ(h.animator->currentStateName(), "Idle");
    if (checkpoint) h.manager->GetInventoryItem("reachedCheckpoint", nullptr);
    LogCapture log;
    // The name is deliberately one that cannot be loaded. The HUD then stays alive to open again,
    // and the logged message counts the calls to ResetScene that took the loading path.
    h.ui->loadSceneName = "Nowhere";
    h.animator->SetTrigger("coverScreen");
    bool covered = false;
    for (int i = 0; i < 25; ++i) {
      h.Frames(1);
      // The result is latched because the last iris picture need not still be up when the loop
      // ends.
      covered = covered || h.Covered();
    }
    EXPECT_TRUE(covered);
    EXPECT_EQ(log.Count("Scene \"Nowhere\" is not in the scene list; nothing loaded"), checkpoint ? 0 : 1);
    h.Frames(50);
    EXPECT_EQ(h.animator->currentStateName(), "Idle");
    EXPECT_FALSE(h.Covered());
    // Counting again after the iris has opened shows that the way back did not call ResetScene a
    // second time.
    EXPECT_EQ(log.Count("Scene \"Nowhere\" is not in the scene list; nothing loaded"), checkpoint ? 0 : 1);
  }
}

TEST(PlayerUICover, TheHudShowsTheHerosValuesAndTheLastItemPicture) {
  ContentHud h;
  h.hero->health = 1;
  h.hero->maxHealth = 4;
  h.manager->gemAmount = 12;
  // The template keeps its own easing, so 200 frames are allowed for the bar to come within 0.01
  // of 1/4 and for the counter to reach 12.
  h.Frames(200);
  EXPECT_NEAR(h.ui->healthBar->transform().localScale().x, 0.25f, 0.01f);
  EXPECT_EQ(h.ui->gemAmountMesh->text, "12");
  std::string error;
  auto chair = Assets::Get<Sprite>("sprites/props.json#item_chair", error);
  h.manager->GetInventoryItem("chair", chair);
  // The picture changes within the call itself, with no frame in between, and removing the item
  // puts the blank sprite back.
  EXPECT_EQ(h.ui->inventoryItemGraphic->sprite, chair);
  h.manager->RemoveInventoryItem("chair");
  EXPECT_EQ(h.ui->inventoryItemGraphic->sprite, h.ui->blankUI);
}
