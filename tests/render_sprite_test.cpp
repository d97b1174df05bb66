/*
 * Tests sprites from loading a sheet to the commands that draw them. The loading tests ask Assets
 * for frames and compare the error texts. The RenderWorld tests place objects before a camera, run
 * a frame and read what the headless backend recorded: order, position, size and mirroring.
 * Visibility is followed through SeenProbe, which writes its callbacks to a log owned by the
 * fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/content/Assets.h"
#include "engine/render/HeadlessRender.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/UIImage.h"
#include "engine_test_world.h"

namespace {

const char* kMedia = TEST_FIXTURE_DIR "/media/content";

TEST(SpriteLoad, FramesAreNamedBySheetAndFrame) {
  Engine engine(TestEngineOptions(kMedia));
  std::string error;
  auto a = Assets::Get<Sprite>("sprites/test.json#a", error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(a->name, "a");
  EXPECT_EQ(a->texture, "sprites/test.png");
  EXPECT_EQ(a->width, 16);
  EXPECT_EQ(a->pivot, (Vec2{0.5f, 0}));
  // The 16-pixel frame is one unit wide in the world, which the pixel figures in the later tests
  // build on.
  EXPECT_EQ(a->worldSize(), (Vec2{1, 1}));
  EXPECT_EQ(Assets::PathOf(a), "sprites/test.json#a");

  // Each path must yield no sprite and an error containing the given text. The last row asks for
  // frame a, yet fails over an animation that names an unknown frame, so a sheet is checked as a
  // whole before it gives out a frame.
  const std::pair<const char*, const char*> bad[] = {
      {"sprites/test.json", "must name a frame: \"sprites/<sheet>.json#<frame>\""},
      {"sprites/test.json#zzz", "sprites/test.json has no frame \"zzz\""},
      {"sprites/gone.json#a", "missing asset \"sprites/gone.json#a\""},
      {"sprites/bad_frame.json#a",
       "sprites/bad_frame.json: /frames/a/w: expected a whole number from 1 to 65536"},
      {"sprites/no_image.json#a", "sprites/no_image.json: /: its image \"sprites/no_image.png\" is missing"},
      {"sprites/bad_animation.json#a",
       "sprites/bad_animation.json: /animations/walk/frames/1: no frame \"b\""},
  };
  for (auto& [path, expected] : bad) {
    EXPECT_FALSE(Assets::Get<Sprite>(path, error)) << path;
    EXPECT_NE(error.find(expected), std::string::npos) << path << ": " << error;
  }
}

TEST(SpriteLoad, EverySheetOfTheGameLoads) {
  Engine engine(TestEngineOptions(TEST_CONTENT_DIR));
  int sheets = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TEST_CONTENT_DIR "/sprites")) {
    if (entry.path().extension() != ".json") continue;
    std::string error;
    const auto sheet = Assets::Get<SpriteSheet>("sprites/" + entry.path().filename().string(), error);
    EXPECT_TRUE(sheet) << error;
    // A sheet that failed to load was reported by the line above, so it passes here and is not
    // dereferenced.
    EXPECT_TRUE(!sheet || !sheet->frames.empty()) << entry.path();
    ++sheets;
  }
  // Without this check a directory holding no sheets would let the test pass with nothing loaded.
  EXPECT_GT(sheets, 0);
}

// SeenProbe writes through this pointer, which is set only while a RenderWorld exists, so the
// probe belongs in tests of that fixture.
CallLog* gSeen = nullptr;

class SeenProbe : public Behaviour {
 public:
  void OnCreate() override { gSeen->Add(gameObject()->name + " created"); }
  void OnBecameVisible() override { gSeen->Add(gameObject()->name + " visible"); }
  void OnBecameInvisible() override { gSeen->Add(gameObject()->name + " invisible"); }
};

class RenderWorld : public ::testing::Test {
 protected:
  RenderWorld() : engine(TestEngineOptions(kMedia)) {
    gSeen = &seen;
    camera = engine.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = 5;  // 1080 px for 10 units: 108 px per unit
  }
  ~RenderWorld() override { gSeen = nullptr; }

  // The position is local: under a parent it is an offset from that parent.
  SpriteRenderer* Sprite(const char* name, Vec3 at, const char* frame = "a", GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    o->transform().SetLocalPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    std::string error;
    // Inside this class the helper's name hides the asset type, hence the leading colons.
    r->sprite = Assets::Get<::Sprite>(std::string("sprites/test.json#") + frame, error);
    return r;
  }
  const HeadlessRender& render() {
    return static_cast<HeadlessRender&>(engine.System<RenderSystem>().backend());
  }
  // The names come in drawing order, back to front, with a question mark for a command that has no
  // source object.
  std::vector<std::string> WorldNames() {
    std::vector<std::string> names;
    for (const auto& c : render().last().world) names.push_back(c.source ? c.source->name : "?");
    return names;
  }

  Engine engine;
  CallLog seen;
  Camera* camera;
};

TEST_F(RenderWorld, SortsByLayerOrderAndDepthAndLeavesOutWhatIsNotDrawn) {
  // The sprites are created out of drawing order, so creation order alone cannot give the expected
  // list.
  Sprite("Front", {0, 0, 0})->sortingOrder = 2;
  Sprite("Near", {1, 0, 0})->sortingOrder = 1;
  // Far and Near share order 1, and the one at the greater z is drawn first, behind the other.
  Sprite("Far", {2, 0, 5})->sortingOrder = 1;
  Sprite("Sky", {-1, 0, 0})->sortingLayer = SortingLayer::Background;
  // Hud is given no order of its own and still draws after Front with its 2, because the layer is
  // compared first.
  Sprite("Hud", {-2, 0, 0})->sortingLayer = SortingLayer::Foreground;
  // The view reaches 960 / 108, about 8.9 units, to either side of the camera, so x = 40 is well
  // outside.
  Sprite("Away", {40, 0, 0});
  Sprite("Off", {0, 1, 0})->SetEnabled(false);
  Sprite("Blank", {0, 2, 0})->sprite = nullptr;
  engine.Frame(0.1f);
  EXPECT_EQ(WorldNames(), (std::vector<std::string>{"Sky", "Far", "Near", "Front", "Hud"}));
  EXPECT_EQ(render().frames(), 1);
  EXPECT_TRUE(render().last().camera.exists);
  EXPECT_EQ(render().last().screenWidth, 1920);
}

TEST_F(RenderWorld, PlacesSpritesOnTheScreenThroughTheCamera) {
  SpriteRenderer* r = Sprite("Hero", {0, 0, 0});
  r->color = {1, 0, 0, 0.5f};
  // Moving the camera one unit to the right shifts the sprite 108 pixels to the left of the
  // screen's middle at 960.
  camera->transform().SetPosition({1, 0, -10});
  engine.Frame(0.1f);
  auto drawn = render().For("Hero");
  ASSERT_EQ(drawn.size(), 1u);
  // Pivot at the bottom centre: the frame's middle is half a unit above the object.
  EXPECT_NEAR(drawn[0]->center.x, 960 - 108, 0.01);
  // Screen y grows downwards, so half a unit up in the world is 54 pixels less than 540.
  EXPECT_NEAR(drawn[0]->center.y, 540 - 54, 0.01);
  EXPECT_NEAR(drawn[0]->size.x, 108, 0.01);
  EXPECT_EQ(drawn[0]->sprite, r->sprite.get());
  EXPECT_EQ(drawn[0]->srcW, 16);
  EXPECT_EQ(drawn[0]->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_FALSE(drawn[0]->flipX);

  // A graphic turned by a negative scale draws mirrored and stays over its object.
  r->transform().SetLocalScale({-2, 2, 1});
  r->transform().SetLocalRotation(90);
  engine.Frame(0.1f);
  drawn = render().For("Hero");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_TRUE(drawn[0]->flipX);
  EXPECT_NEAR(drawn[0]->size.x, 216, 0.01);
  // The world turns with y up and the screen has y down, so 90 degrees in the world is -90 on the
  // screen.
  EXPECT_NEAR(drawn[0]->rotation, -90, 0.01);
  // The first 108 pixels come from the camera's offset. The second come from the pivot, which at
  // scale 2 lies a whole unit from the middle.
  EXPECT_NEAR(drawn[0]->center.x, 960 - 108 - 108, 0.01)
      << "turned 90 degrees, the middle is a unit to the left";
}

TEST_F(RenderWorld, ASwitchedOffSkeletonHidesItsPartsAndHoldsItsAnimation) {
  GameObject* zombie = engine.CreateObject("Zombie");
  auto* skeleton = zombie->AddComponent<SkeletonRenderer>();
  skeleton->sortingOrder = 5;
  Sprite("Legs", {0, 0, 0}, "a", zombie)->sortingOrder = 0;
  Sprite("Body", {0, 0.5f, 0}, "b", zombie)->sortingOrder = 1;
  Sprite("Crate", {1, 0, 0})->sortingOrder = 9;
  std::string error;
  auto* animator = zombie->AddComponent<Animator>();
  // An empty looping clip is enough, since the test reads nothing but the state's time.
  animator->controller = AnimatorController::FromJson(
      {{"states", {{{"name", "Walk"}, {"clip", {{"length", 1}, {"loop", true}}}}}}}, "animations/walk.json",
      error);
  engine.Frame(0.1f);
  EXPECT_EQ(WorldNames(), (std::vector<std::string>{"Legs", "Body", "Crate"}))
      << "parts sort by the skeleton's order";

  skeleton->SetEnabled(false);
  // The time is read before the next frame, which would move it on by 0.1 s if the animation were
  // still running.
  const float held = animator->stateTime();
  engine.Frame(0.1f);
  EXPECT_EQ(WorldNames(), (std::vector<std::string>{"Crate"}));
  EXPECT_FLOAT_EQ(animator->stateTime(), held);
  skeleton->SetEnabled(true);
  engine.Frame(0.1f);
  // The frames together stay well short of the one-second loop, so a later time can be compared as
  // simply greater.
  EXPECT_GT(animator->stateTime(), held);
}

TEST_F(RenderWorld, APartFollowsTheSkeletonItIsMovedUnder) {
  GameObject* zombie = engine.CreateObject("Zombie");
  auto* skeleton = zombie->AddComponent<SkeletonRenderer>();
  skeleton->sortingOrder = 5;
  skeleton->SetEnabled(false);
  SpriteRenderer* arm = Sprite("Arm", {0, 0, 0}, "a", zombie);
  // Order 3 lies between the arm's own order and the skeleton's 5, so whether Crate comes before
  // or after Arm tells which of the two is in force.
  Sprite("Crate", {1, 0, 0})->sortingOrder = 3;
  engine.Frame(0.1f);
  EXPECT_EQ(WorldNames(), (std::vector<std::string>{"Crate"}));
  arm->transform().SetParent(nullptr);
  engine.Frame(0.1f);
  EXPECT_EQ(WorldNames(), (std::vector<std::string>{"Arm", "Crate"}))
      << "out from under the switched-off skeleton";
  skeleton->SetEnabled(true);
  arm->transform().SetParent(&zombie->transform());
  engine.Frame(0.1f);
  EXPECT_EQ(WorldNames(), (std::vector<std::string>{"Crate", "Arm"}))
      << "sorted by the skeleton's order again";
  engine.Destroy(skeleton);
  // Two frames pass before the check, to give the removal time to take effect.
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  EXPECT_EQ(WorldNames(), (std::vector<std::string>{"Arm", "Crate"}))
      << "a removed skeleton no longer sorts it";
}

TEST_F(RenderWorld, ReportsEnteringAndLeavingTheViewEvenWhenSwitchedOff) {
  SpriteRenderer* r = Sprite("Bug", {0, 0, 0});
  auto* probe = r->gameObject()->AddComponent<SeenProbe>();
  engine.Frame(0.1f);
  // A second frame with the object still in view must add no further call to the log.
  engine.Frame(0.1f);
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"Bug created", "Bug visible"}));

  r->transform().SetPosition({30, 0, 0});
  engine.Frame(0.1f);
  EXPECT_EQ(seen.Count("Bug invisible"), 1);

  // Neither a disabled renderer nor a disabled behaviour misses the way back.
  r->SetEnabled(false);
  probe->SetEnabled(false);
  r->transform().SetPosition({0, 0, 0});
  engine.Frame(0.1f);
  EXPECT_EQ(seen.Count("Bug visible"), 2);

  // A skeleton reports through its parts' bounds.
  GameObject* zombie = engine.CreateObject("Zombie");
  zombie->transform().SetPosition({20, 0, 0});
  zombie->AddComponent<SeenProbe>()->SetEnabled(false);
  zombie->AddComponent<SkeletonRenderer>()->SetEnabled(false);
  Sprite("Arm", {0, 0, 0}, "a", zombie);
  engine.Frame(0.1f);
  EXPECT_EQ(seen.Count("Zombie visible"), 0);
  // The arm is one unit wide and centred on its object, so at 8.5 it starts at 8.0, inside the
  // view's edge at about 8.9, although its centre is also inside only by a little.
  zombie->transform().SetPosition({8.5f, 0, 0});  // the arm's edge reaches into the view
  engine.Frame(0.1f);
  EXPECT_EQ(seen.Count("Zombie visible"), 1);
}

// Makes a seen object in the middle of a frame.
class SpawnInView : public Behaviour {
 public:
  // The flag limits this to one object, made in the first tick, so the second frame adds no other
  // to the log.
  void OnTick() override {
    if (done) return;
    done = true;
    GameObject* o = Engine::Get().CreateObject("Spawned");
    o->AddComponent<SeenProbe>();
    std::string error;
    o->AddComponent<SpriteRenderer>()->sprite = Assets::Get<::Sprite>("sprites/test.json#a", error);
  }
  bool done = false;
};

TEST_F(RenderWorld, AnObjectMadeDuringAFrameIsCreatedBeforeItHearsItIsSeen) {
  engine.CreateObject("Spawner")->AddComponent<SpawnInView>();
  engine.Frame(0.1f);
  // The test settles the order of the two calls and leaves open in which of the two frames each
  // one comes.
  engine.Frame(0.1f);
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"Spawned created", "Spawned visible"}));
}

}  // namespace

TEST_F(RenderWorld, ImagesInUseNameEachPictureOnceShownOrNot) {
  // What a front end reads ahead before its first frame: hidden and switched-off
  // pictures are drawn soon enough (a pause menu, a sprite switched on later).
  const auto sprite = [](const char* image) {
    // Only the image name is filled in, since that is all the expected list compares.
    auto s = std::make_shared<::Sprite>();
    s->texture = image;
    return s;
  };
  Sprite("Hero", {0, 0, 0});
  Sprite("Twin", {1, 0, 0});  // the same sheet's image
  Sprite("Blank", {2, 0, 0})->sprite = nullptr;
  Sprite("Off", {3, 0, 0})->sprite = sprite("sprites/off.png");
  engine.Find("Off")->SetActive(false);
  engine.CreateObject("Sparks")->AddComponent<ParticleEmitter>()->sprite = sprite("sprites/sparks.png");
  // An emitter without a sprite, like the blank renderer above, must add no entry to the list.
  engine.CreateObject("Plain")->AddComponent<ParticleEmitter>();
  GameObject* menu = engine.CreateObject("Menu");
  menu->AddComponent<UIImage>()->sprite = sprite("sprites/menu.png");
  menu->SetActive(false);
  // Hero and Twin share one image and give one entry. The comparison also fixes the order: sprite
  // renderers first, then emitters, then interface images.
  EXPECT_EQ(engine.System<RenderSystem>().ImagesInUse(),
            (std::vector<std::string>{"sprites/test.png", "sprites/off.png", "sprites/sparks.png",
                                      "sprites/menu.png"}));
}
