/*
 * Checks that background layers shift by a fixed share of the main camera's movement. In a frame,
 * the ParallaxCamera compares the camera's position with the one it kept, reports the difference
 * to the backgrounds listening to it, and they move their layers. The kept height includes the
 * tilt, so a change of tilt looks like a vertical movement. The tests move the camera by hand, run
 * a frame and then read the layers' local positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine_test_world.h"
#include "scenery/ParallaxBackground.h"
#include "scenery/ParallaxCamera.h"
#include "scenery/ParallaxLayer.h"

namespace {

constexpr float kSixtieth = 1.0f / 60;

// A main camera with a ParallaxCamera and a background whose children carry layers of
// the given factors, all created by the first frame. The camera is moved by hand.
struct ParallaxWorld {
  Engine engine{TestEngineOptions()};
  GameObject* cameraObject = nullptr;
  ParallaxCamera* parallaxCamera = nullptr;
  ParallaxBackground* background = nullptr;
  std::vector<ParallaxLayer*> layers;

  explicit ParallaxWorld(std::vector<float> factors, bool cameraReports = true, float tilt = 0) {
    cameraObject = engine.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    // Away from the origin, so a layer that took the camera's position for its movement would be
    // seen to jump.
    cameraObject->transform().SetPosition({3, 2, -10});
    cameraObject->AddComponent<Camera>();
    if (cameraReports) {
      parallaxCamera = cameraObject->AddComponent<ParallaxCamera>();
      parallaxCamera->tilt = tilt;
    }
    GameObject* root = engine.CreateObject("Background");
    background = root->AddComponent<ParallaxBackground>();
    for (float factor : factors) {
      GameObject* child = engine.CreateObject("Strip", root);
      auto* layer = child->AddComponent<ParallaxLayer>();
      // Has to be set before the first frame, because a negative factor enlarges the layer when it
      // is created.
      layer->parallaxFactor = factor;
      layers.push_back(layer);
    }
    engine.Frame(kSixtieth);
  }

  void MoveCamera(Vec2 by) {
    const Vec3 p = cameraObject->transform().position();
    cameraObject->transform().SetPosition({p.x + by.x, p.y + by.y, p.z});
  }
  Vec3 LayerAt(size_t i) const { return layers[i]->transform().localPosition(); }
};

}  // namespace

TEST(ParallaxScrolling, AStillCameraMovesNothing) {
  ParallaxWorld w({0.5f, -0.5f});
  // The tilt is left at 0 here, so the one-time lift that follows a first report would show up if
  // a still camera made one.
  for (int i = 0; i < 10; ++i) w.engine.Frame(kSixtieth);
  EXPECT_EQ(w.LayerAt(0), Vec3(0, 0, 0));
  EXPECT_EQ(w.LayerAt(1), Vec3(0, 0, 0));
}

TEST(ParallaxScrolling, ALayerMovesItsFactorTimesASixthOfTheCameraMovement) {
  struct Case {
    float factor;
    Vec2 cameraMove;
    Vec2 layerMove;
  };
  // The shift is factor times movement over 6: for factor 3 and a movement of -2 that is 3 * -2 /
  // 6 = -1.
  const Case cases[] = {
      {0.5f, {1, 0}, {1.0f / 12, 0}},
      {-0.5f, {1, 0}, {-1.0f / 12, 0}},
      {3, {-2, 0}, {-1, 0}},
      {0, {5, 5}, {0, 0}},
  };
  for (const Case& c : cases) {
    ParallaxWorld w({c.factor}, true, 1);  // a set tilt cancels out of every delta
    const float z = w.LayerAt(0).z;
    w.MoveCamera(c.cameraMove);
    w.engine.Frame(kSixtieth);
    EXPECT_NEAR(w.LayerAt(0).x, c.layerMove.x, 1e-5) << c.factor;
    EXPECT_NEAR(w.LayerAt(0).y, c.layerMove.y, 1e-5) << c.factor;
    EXPECT_EQ(w.LayerAt(0).z, z);
    EXPECT_EQ(w.layers[0]->newPos, w.LayerAt(0));
  }
}

TEST(ParallaxScrolling, ALayerTakesTheSameShareOfTheCameraMovementAtAnyFrameRate) {
  for (float fps : {60.0f, 30.0f, 20.0f, 144.0f}) {
    ParallaxWorld w({0.5f}, true, 1);
    for (int frame = 0; frame < 20; ++frame) {
      w.MoveCamera({0.25f, 0});  // the camera covers 5 units in 20 reports whatever their length
      w.engine.Frame(1 / fps);
    }
    // Half of 5 units over 6 is about 0.417. The frame's length does not enter into it, so scaling
    // the shift by the frame time would fail here.
    EXPECT_NEAR(w.LayerAt(0).x, 5 * 0.5f / 6, 1e-4) << fps << " fps";
  }
}

TEST(ParallaxScrolling, VerticalMovementShiftsLayersTheSameWayAsHorizontal) {
  ParallaxWorld w({1.2f}, true, 1);
  w.MoveCamera({0, 1});
  w.engine.Frame(kSixtieth);
  EXPECT_NEAR(w.LayerAt(0).y, 0.2f, 1e-5);
  EXPECT_NEAR(w.LayerAt(0).x, 0, 1e-6);
}

TEST(ParallaxScrolling, AZeroTiltBecomes3Point15AfterTheFirstReportAndLiftsLayersOnce) {
  ParallaxWorld w({1});
  w.MoveCamera({1, 0});
  w.engine.Frame(kSixtieth);
  EXPECT_NEAR(w.LayerAt(0).x, 1.0f / 6, 1e-5);
  EXPECT_EQ(w.LayerAt(0).y, 0);
  EXPECT_EQ(w.parallaxCamera->tilt, 3.15f);

  // The kept height was stored while the tilt was still 0. With the tilt now 3.15 the camera seems
  // to have risen by that much, which lifts a layer of factor 1 by 3.15 / 6 = 0.525.
  w.engine.Frame(kSixtieth);  // the camera stands still, yet one more report comes
  EXPECT_NEAR(w.LayerAt(0).y, 0.525f, 1e-5);
  EXPECT_NEAR(w.LayerAt(0).x, 1.0f / 6, 1e-5);

  // The report before this stored the height with the new tilt, so there is no difference left and
  // the lift is not repeated.
  for (int i = 0; i < 5; ++i) w.engine.Frame(kSixtieth);
  EXPECT_NEAR(w.LayerAt(0).y, 0.525f, 1e-5);
}

TEST(ParallaxScrolling, ADesignerTiltNeverChanges) {
  ParallaxWorld w({1}, true, 2);
  w.MoveCamera({0, -1});
  w.engine.Frame(kSixtieth);
  w.engine.Frame(kSixtieth);
  EXPECT_EQ(w.parallaxCamera->tilt, 2);
  EXPECT_NEAR(w.LayerAt(0).y, -1.0f / 6, 1e-5);
  // The camera went down from 2 to 1, and the tilt of 2 is added to the height that is kept.
  EXPECT_FLOAT_EQ(w.parallaxCamera->oldPositionY, 1 + 2);
}

TEST(ParallaxScrolling, NegativeFactorsEnlargeTheLayerAtCreation) {
  ParallaxWorld w({-1, 0.5f, 0});
  const Vec3 enlarged = w.layers[0]->transform().localScale();
  EXPECT_NEAR(enlarged.x, 2.1f, 1e-5);
  EXPECT_NEAR(enlarged.y, 2.1f, 1e-5);
  EXPECT_NEAR(enlarged.z, 2.1f, 1e-5);
  EXPECT_EQ(w.layers[1]->transform().localScale(), Vec3(1, 1, 1));
  // A factor of 0 keeps its size like a positive one; only below 0 is the layer enlarged.
  EXPECT_EQ(w.layers[2]->transform().localScale(), Vec3(1, 1, 1));
}

TEST(ParallaxScrolling, WithoutAParallaxCameraTheLayersAreCollectedButNeverMove) {
  ParallaxWorld w({1}, false);
  EXPECT_FALSE(w.background->parallaxCamera);
  // Layers are gathered from the background's children, which does not depend on having a camera
  // to listen to.
  ASSERT_EQ(w.background->parallaxLayers.size(), 1u);
  w.MoveCamera({4, 4});
  for (int i = 0; i < 3; ++i) w.engine.Frame(kSixtieth);
  EXPECT_EQ(w.LayerAt(0), Vec3(0, 0, 0));
}

TEST(ParallaxScrolling, LayersAreNamedByChildIndexAndChildrenWithoutALayerKeepTheirNames) {
  Engine engine{TestEngineOptions()};
  GameObject* root = engine.CreateObject("Background");
  auto* background = root->AddComponent<ParallaxBackground>();
  GameObject* first = engine.CreateObject("Sky", root);
  first->AddComponent<ParallaxLayer>();
  GameObject* middle = engine.CreateObject("Sun", root);
  GameObject* last = engine.CreateObject("Trees", root);
  last->AddComponent<ParallaxLayer>();
  engine.Frame(kSixtieth);

  EXPECT_EQ(first->name, "Layer-0");
  EXPECT_EQ(middle->name, "Sun");
  // The number is the index among all children, so the second layer is 2 because the child without
  // a layer takes index 1.
  EXPECT_EQ(last->name, "Layer-2");
  ASSERT_EQ(background->parallaxLayers.size(), 2u);
  EXPECT_EQ(background->parallaxLayers[0].get(), first->GetComponent<ParallaxLayer>());
  EXPECT_EQ(background->parallaxLayers[1].get(), last->GetComponent<ParallaxLayer>());

  // Called again, the list is rebuilt rather than added to.
  background->SetLayers();
  EXPECT_EQ(background->parallaxLayers.size(), 2u);
}

TEST(ParallaxScrolling, AtTimeScaleZeroReportsGoOnButLayersHold) {
  ParallaxWorld w({1}, true, 1);
  Time::SetTimeScale(0);
  w.MoveCamera({2, 0});
  w.engine.Frame(kSixtieth);
  // The camera started at x = 3 and moved by 2. Its kept position follows even while time stands
  // still, so this movement is used up without shifting a layer.
  EXPECT_FLOAT_EQ(w.parallaxCamera->oldPositionX, 5);
  EXPECT_EQ(w.LayerAt(0), Vec3(0, 0, 0));
  Time::SetTimeScale(1);
  w.engine.Frame(kSixtieth);  // the movement was reported while paused: nothing is owed
  EXPECT_EQ(w.LayerAt(0), Vec3(0, 0, 0));
}

TEST(ParallaxScrolling, EveryBackgroundHearsTheCameraAndADestroyedOneIsSkipped) {
  ParallaxWorld w({1}, true, 1);
  GameObject* second = w.engine.CreateObject("Second Background");
  second->AddComponent<ParallaxBackground>();
  GameObject* strip = w.engine.CreateObject("Strip", second);
  auto* secondLayer = strip->AddComponent<ParallaxLayer>();
  secondLayer->parallaxFactor = 2;
  // The second background is created in this frame and begins to listen to the camera; before it
  // the list holds only the first one.
  w.engine.Frame(kSixtieth);
  ASSERT_EQ(w.parallaxCamera->onCameraTranslate.size(), 2u);

  w.MoveCamera({0.6f, 0});
  w.engine.Frame(kSixtieth);
  // 0.6 over 6 is 0.1 for factor 1 and 0.2 for factor 2, so each background applies its own
  // layers' factors.
  EXPECT_NEAR(w.LayerAt(0).x, 0.1f, 1e-5);
  EXPECT_NEAR(strip->transform().localPosition().x, 0.2f, 1e-5);

  w.engine.Destroy(w.background->gameObject());
  // This frame lets the destruction take effect before the next report. The second strip then
  // gains another 0.2 and stands at 0.4, which shows that a listener that is gone does not keep
  // the report from the one after it.
  w.engine.Frame(kSixtieth);
  w.MoveCamera({0.6f, 0});
  w.engine.Frame(kSixtieth);
  EXPECT_NEAR(strip->transform().localPosition().x, 0.4f, 1e-5);
}
