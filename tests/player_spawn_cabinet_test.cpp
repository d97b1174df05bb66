/*
 * Plays the opening of a scene loaded from a JSON fixture and checks how a cabinet brings the hero
 * into play. CabinetScene builds the scene's objects, hands them to the engine and looks up the
 * manager, hero and cabinet; the test then steps frames and reads the hero's state.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/camera/FollowCamera.h"
#include "engine/content/SceneLoader.h"
#include "player_test_world.h"

namespace {

// The scene start as content makes it: game manager, ground, hero, cabinet and camera.
struct CabinetScene : HeroWorld {
  GameObject* cabinet = nullptr;
  // Passing false keeps HeroWorld from instantiating its own GameManager, because this one comes
  // with the scene.
  CabinetScene() : HeroWorld(false) {
    nlohmann::json doc;
    const std::string file = TEST_FIXTURE_DIR "/player/cabinet_scene.json";
    const std::string error = ReadJsonFile(file, "cabinet_scene.json", doc);
    EXPECT_TRUE(error.empty()) << error;
    auto built = SceneLoader::BuildSceneJson(doc, "cabinet_scene.json");
    for (auto& e : built.errors) ADD_FAILURE() << e;
    engine.Adopt(std::move(built.objects));
    manager = GameManager::Instance();
    hero = NewPlayer::Instance();
    cabinet = engine.Find("SpawnCabinet1");
  }
};

}  // namespace

TEST(PlayerSpawnCabinet, TheOpeningAnimationPlacesAndRevealsTheHiddenHero) {
  CabinetScene w;
  ASSERT_TRUE(w.hero && w.cabinet && w.manager);
  const Vec3 spot = w.cabinet->transform().GetChild(0)->position();
  w.Frames(2);
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(w.hero->frozen);
  EXPECT_EQ(w.hero->transform().position().x, spot.x);  // placed as the door starts to open
  EXPECT_EQ(w.SharedShots("sounds/cabinet_open.ogg"), 1);

  // Thirty more frames of 0.02 s give the animation 0.6 s to reveal and release the hero.
  w.Frames(30);
  EXPECT_TRUE(w.Visible());
  EXPECT_FALSE(w.hero->frozen);
  EXPECT_NEAR(w.hero->transform().position().x, spot.x, 1e-4);
  EXPECT_TRUE(w.hero->grounded);
  w.Hold("Horizontal=-1", 20);
  EXPECT_LT(w.hero->transform().position().x, spot.x - 2);
  EXPECT_EQ(w.hero->GetComponent<FollowCamera>(), nullptr);
  EXPECT_EQ(w.engine.Find("MainCamera")->GetComponent<FollowCamera>()->follow.get(), w.hero->gameObject());
}
