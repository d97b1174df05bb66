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

// A camera 10 units high (24 wide at the widest shape) over ground from x 0 to 40 whose top
// is at y 0.5, with 20-unit-wide, 11.25-high backdrop pictures placed as each case asks.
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

  // Pictures start at y 0 unless a case lowers them.
  void Pictures(GameObject* parent, std::initializer_list<float> xs, float y = 0) {
    std::string error;
    for (float x : xs) {
      GameObject* o = w.engine.CreateObject("Picture", parent);
      o->transform().SetLocalPosition({x, y, 0});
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
  float y = 0;
};

// A following camera's view reaches 5 units under the hero standing on the ground's top.
constexpr float kBelowTheView = -5;

}  // namespace

TEST(ViewCoverCheck, TheDrawnWorldMustReachHalfTheWidestViewPastTheGroundAndTheViewBelowIt) {
  const WorldCase cases[] = {
      {"drawn exactly over the ground: both ends show past the world", {0, 20}, false, kBelowTheView},
      {"short on the right", {-20, 0, 20}, false, kBelowTheView},
      {"12 units past either end of the ground", {-20, 0, 20, 40}, true, kBelowTheView},
      {"drawn from y 0: under the ground the view shows bare", {-20, 0, 20, 40}, false, 0},
      {"drawn from y -4.4: a tenth short", {-20, 0, 20, 40}, false, -4.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CoverScene scene(true);
    scene.Pictures(nullptr, c.pictures, c.y);
    const auto problems = scene.Problems();
    EXPECT_EQ(problems.empty(), c.covered);
    if (!c.covered) {
      ASSERT_EQ(problems.size(), 1u);
      const char* expected = c.y < kBelowTheView + 0.5f ? "scenes/Test.json: the scene is drawn from x"
                                                        : "the scene is drawn down to y";
      EXPECT_NE(problems[0].find(expected), std::string::npos) << problems[0];
    }
  }
}

TEST(ViewCoverCheck, TheViewBelowTheHeroFollowsTheCamerasOffsetAndDeadZone) {
  // Looking 2 units above the hero, with a dead zone 3 high: the view's bottom sits at
  // 0.5 - 5 + 2 - 1.5 = -4, so pictures from y -3.9 leave a strip and from -4.1 do not.
  for (float y : {-3.9f, -4.1f}) {
    SCOPED_TRACE(y);
    CoverScene scene(true);
    auto* follow = scene.w.engine.objects().front()->GetComponent<FollowCamera>();
    follow->offset = {0, 2};
    follow->deadZone = {1, 3};
    scene.Pictures(nullptr, {-20, 0, 20, 40}, y);
    EXPECT_EQ(scene.Problems().empty(), y < -4);
  }
}

TEST(ViewCoverCheck, TheViewBelowCountsOnlyTopsTheHeroCanStandOn) {
  // A block from y 0.5 to 3.5 on the ground's left half hides the ground's top there: a
  // hero stands at 3.5 on the left (seeing down to -1.5) and at 0.5 on the right (-4.5),
  // and the right half's view reaches 12 units back over the block.
  struct DepthCase {
    const char* what;
    float leftDepth, rightDepth;
    bool covered;
  };
  const DepthCase cases[] = {
      {"the ground under the block is not stood on: -2 on the left is enough", -2, -5, true},
      {"shallower than the view under a hero on the block", -1, -5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CoverScene scene(true);
    GameObject* block = scene.w.engine.CreateObject("Block");
    block->transform().SetLocalPosition({10, 2, 0});
    block->AddComponent<BoxCollider2D>()->size = {20, 3};
    scene.Pictures(nullptr, {-20}, c.leftDepth);
    scene.Pictures(nullptr, {0, 20, 40}, c.rightDepth);
    const auto problems = scene.Problems();
    EXPECT_EQ(problems.empty(), c.covered) << (problems.empty() ? "" : problems[0]);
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
    scene.Pictures(nullptr, {-20, 0, 20, 40}, kBelowTheView);  // the world itself is covered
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
