#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/FollowCamera.h"
#include "engine/content/Assets.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow_test_world.h"
#include "scenery/ParallaxBackground.h"
#include "scenery/ParallaxLayer.h"
#include "scenery/ViewCoverCheck.h"

namespace {

// A camera 10 units high (24 wide at the widest shape) over ground from x 0 to 40, with
// 20-unit-wide backdrop pictures placed as each case asks.
struct CoverScene {
  FlowWorld w{FlowWorld::Options(TEST_CONTENT_DIR)};

  explicit CoverScene(bool following, Vec3 cameraAt = {0, 5, -10}) {
    GameObject* camera = w.engine.CreateObject("MainCamera");
    camera->tag = "MainCamera";
    camera->transform().SetLocalPosition(cameraAt);
    camera->AddComponent<Camera>()->orthographicSize = 5;
    if (following) camera->AddComponent<FollowCamera>();
    GameObject* ground = w.engine.CreateObject("Ground");
    ground->transform().SetLocalPosition({20, 0, 0});
    ground->AddComponent<BoxCollider2D>()->size = {40, 1};
  }

  void Pictures(GameObject* parent, std::initializer_list<float> xs) {
    std::string error;
    for (float x : xs) {
      GameObject* o = w.engine.CreateObject("Picture", parent);
      o->transform().SetLocalPosition({x, 0, 0});
      o->AddComponent<SpriteRenderer>()->sprite =
          Assets::Get<Sprite>("sprites/backgrounds.json#bg_sky", error);
    }
  }

  GameObject* Layer(float factor) {
    GameObject* background = w.engine.CreateObject("Background");
    background->AddComponent<ParallaxBackground>();
    GameObject* layer = w.engine.CreateObject("Sky", background);
    layer->AddComponent<ParallaxLayer>()->parallaxFactor = factor;
    return layer;
  }

  std::vector<std::string> Problems() { return ViewCoverCheck::Run("scenes/Test.json", w.engine.objects()); }
};

struct WorldCase {
  const char* what;
  std::initializer_list<float> pictures;
  bool covered;
};

}  // namespace

TEST(ViewCoverCheck, TheDrawnWorldMustReachHalfTheWidestViewPastTheGround) {
  const WorldCase cases[] = {
      {"drawn exactly over the ground: both ends show past the world", {0, 20}, false},
      {"short on the right", {-20, 0, 20}, false},
      {"12 units past either end of the ground", {-20, 0, 20, 40}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CoverScene scene(true);
    scene.Pictures(nullptr, c.pictures);
    const auto problems = scene.Problems();
    EXPECT_EQ(problems.empty(), c.covered);
    if (!c.covered) {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find("scenes/Test.json: the scene is drawn from x"), std::string::npos)
          << problems[0];
    }
  }
}

TEST(ViewCoverCheck, AParallaxLayerMustSpanTheViewWhereverItsMovementTakesIt) {
  struct LayerCase {
    const char* what;
    float factor;
    std::initializer_list<float> pictures;
    bool covered;
  };
  // Factor 3 follows half the camera's movement: with the camera from x 0 to 40 the layer
  // needs to start 12 left of it and reach 12 + 40 - 20 = 32 on the right.
  const LayerCase cases[] = {
      {"follows half the camera, spans -20 to 40", 3, {-20, 0, 20}, true},
      {"follows half the camera, spans -20 to 20: short at the sweep's right end", 3, {-20, 0}, false},
      {"stands still, spans -20 to 40: short of 52", 0, {-20, 0, 20}, false},
      {"follows the camera fully (factor 6), one picture is not the 24-unit view", 6, {-4}, false},
      {"follows the camera fully, two pictures from -12 on", 6, {-12, 8}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CoverScene scene(true);
    scene.Pictures(nullptr, {-20, 0, 20, 40});  // the world itself is covered
    scene.Pictures(scene.Layer(c.factor), c.pictures);
    const auto problems = scene.Problems();
    EXPECT_EQ(problems.empty(), c.covered) << (problems.empty() ? "" : problems[0]);
    if (!c.covered && !problems.empty()) {
      EXPECT_NE(problems[0].find("parallax layer \"Sky\""), std::string::npos) << problems[0];
    }
  }
}

TEST(ViewCoverCheck, AStillCamerasWholeWidestViewIsDrawn) {
  // At (10, 5) the widest view shows x -2 to 22 and y 0 to 10; each picture is 11.25 high.
  for (const auto& c : {WorldCase{"from x 0: the left edge shows", {0, 20}, false},
                        WorldCase{"from x -20 to 40", {-20, 0, 20}, true}}) {
    SCOPED_TRACE(c.what);
    CoverScene scene(false, {10, 5, -10});
    scene.Pictures(nullptr, c.pictures);
    EXPECT_EQ(scene.Problems().empty(), c.covered);
  }
  CoverScene film(false);
  EXPECT_TRUE(film.Problems().empty())
      << "nothing drawn in the world (a film or a title card): nothing to cover";
}
