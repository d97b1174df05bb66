#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "flow/SceneLoadTrigger.h"
#include "flow_test_world.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"
#include "player/PlayerUI.h"

namespace {

// The fixture level (game manager, HUD, hero at the origin) with an exit to "Other"
// about to be placed.
struct ExitWorld : FlowWorld {
  GameManager* manager = nullptr;
  PlayerUI* hud = nullptr;

  ExitWorld() {
    EXPECT_TRUE(engine.LoadSceneNow("Level"));
    Frames(1);
    manager = GameManager::Instance();
    hud = manager->playerUI.get();
    hud->loadSceneName = "Level";
  }
  // An exit zone around a point; it reports bodies from the next physics step on.
  SceneLoadTrigger* Exit(Vec2 at) {
    GameObject* o = engine.CreateObject("Exit");
    o->transform().SetPosition(at);
    auto* zone = o->AddComponent<BoxCollider2D>();
    zone->isTrigger = true;
    zone->size = {2, 2};
    auto* exit = o->AddComponent<SceneLoadTrigger>();
    exit->loadSceneName = "Other";
    return exit;
  }
  int Covers() const { return hud->animator->TriggerCount("coverScreen"); }
};

}  // namespace

TEST(SceneExit, TheHeroEmptiesTheInventoryAndTheCoverLoadsTheDestinationEvenPastACheckpoint) {
  for (bool checkpoint : {false, true}) {
    SCOPED_TRACE(checkpoint ? "with the checkpoint marker" : "without a checkpoint");
    ExitWorld w;
    w.manager->inventory["chair"] = nullptr;
    if (checkpoint) w.manager->inventory["reachedCheckpoint"] = nullptr;
    SceneLoadTrigger* exit = w.Exit({0, 0.5f});
    w.Frames(1);
    EXPECT_EQ(w.hud->loadSceneName, "Other");
    EXPECT_TRUE(w.manager->inventory.empty());
    EXPECT_EQ(w.Covers(), 1);
    EXPECT_FALSE(exit->enabled()) << "an exit fires once";

    w.hud->ResetScene();  // what the cover animation calls once the screen is covered
    w.Frames(1);
    EXPECT_EQ(w.engine.sceneName(), "Other");
  }
}

TEST(SceneExit, OtherBodiesChangeNothing) {
  ExitWorld w;
  w.manager->inventory["reachedCheckpoint"] = nullptr;
  GameObject* crate = w.engine.CreateObject("Crate");
  crate->transform().SetPosition({20, 0.5f});
  crate->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
  crate->AddComponent<BoxCollider2D>();
  SceneLoadTrigger* exit = w.Exit({20, 0.5f});
  w.Frames(3);
  EXPECT_EQ(w.hud->loadSceneName, "Level");
  EXPECT_EQ(w.manager->inventory.size(), 1u);
  EXPECT_EQ(w.Covers(), 0);
  EXPECT_TRUE(exit->enabled());
}
