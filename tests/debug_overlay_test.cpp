/*
 * Plays a recorded walkthrough of the first level and checks what the debug overlay records, draws
 * and releases. OverlayRun steps the engine with the scripted input and calls the overlay's
 * AfterFrame after every frame. SetShown switches the recording, and Build turns the current state
 * into draw commands for a given window placement and pointer position. Expected positions are
 * worked out from the hero's place through the camera and then compared with the overlay's own
 * outline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/camera/Camera.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The first level played from its walkthrough, headless, with the overlay placed as in
// a window twice the size of the virtual screen and 10 pixels to the right.
struct OverlayRun {
  Engine engine{Options()};
  ScriptedInput walk;
  DebugOverlay overlay;
  DebugOverlay::Placement placement;

  static EngineOptions Options() {
    EngineOptions o;
    o.contentRoot = TEST_CONTENT_DIR;
    o.storeInMemory = true;
    return o;
  }
  OverlayRun() {
    EXPECT_TRUE(engine.LoadSceneNow("Level1"));
    // LoadFile returns the problem as text, so an empty string means that the script was read.
    EXPECT_EQ(walk.LoadFile(TEST_CONTENT_DIR "/replays/level1_walkthrough.txt"), "");
    const Vec2 screen = engine.System<RenderSystem>().screenSize();
    // The extra 20 pixels of width leave a margin of 10 on each side of the doubled screen.
    placement = {{10, 0}, 2, screen * 2 + Vec2{20, 0}};
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.Frame(walk, kFrame);
      overlay.AfterFrame(engine);
    }
  }
  // Goes from world to virtual screen by the main camera, then to the window: screen point (5, 5)
  // becomes (10 + 5 * 2, 0 + 5 * 2) = (20, 10). The result holds for the camera's present
  // position, so it must be worked out after the last frame played.
  Vec2 ToWindow(Vec2 world) const {
    return placement.origin + Camera::main()->WorldToScreenPoint(world) * placement.scale;
  }
};

// Matches the whole text of a single-line command, including leading spaces, and not a part of it.
bool HasText(const std::vector<DrawCommand>& commands, const std::string& text) {
  return std::any_of(commands.begin(), commands.end(), [&](const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::Text && c.lineCount == 1 && c.lines == text;
  });
}

TEST(DebugOverlay, HiddenItRecordsNothingAndKeepsNoStorage) {
  OverlayRun run;
  run.Play(300);  // rays, casts and landings all happen in these frames
  // FindSystem can answer null, which lets the test see that no recorder exists at this point.
  EXPECT_EQ(run.engine.FindSystem<DebugDraw>(), nullptr) << "no recorder made while hidden";
  EXPECT_EQ(DebugDraw::Recording(), nullptr);
  EXPECT_TRUE(run.overlay.Build(run.engine, run.placement, Vec2{100, 100}).empty());
  EXPECT_EQ(run.overlay.profile(), nullptr);

  run.overlay.SetShown(run.engine, true);
  run.Play(30);
  EXPECT_FALSE(run.engine.System<DebugDraw>().lines().empty());
  EXPECT_FALSE(run.overlay.Build(run.engine, run.placement, std::nullopt).empty());

  run.overlay.SetShown(run.engine, false);
  run.Play(30);
  const DebugDraw& draw = run.engine.System<DebugDraw>();
  EXPECT_FALSE(draw.enabled());
  EXPECT_EQ(draw.capacity(), 0u) << "hiding gives the lines' storage back";
  const std::vector<DrawCommand>& picture = run.overlay.Build(run.engine, run.placement, std::nullopt);
  EXPECT_TRUE(picture.empty());
  // Clearing a vector would keep its capacity, so zero here shows that the storage itself was
  // released.
  EXPECT_EQ(picture.capacity(), 0u);
  EXPECT_EQ(run.overlay.profile(), nullptr);
}

TEST(DebugOverlay, ShowsCollidersCastsRaysNormalsFieldsAndTheFrameTimes) {
  OverlayRun run;
  run.overlay.SetShown(run.engine, true);
  std::set<DebugDraw::Kind> seen;
  // Plays one frame at a time and gathers the kinds seen, because a ground contact or a ray hit
  // need not occur in the last frame.
  for (int i = 0; i < 300; ++i) {
    run.Play(1);
    for (const DebugDraw::Line& line : run.engine.System<DebugDraw>().lines()) seen.insert(line.kind);
  }
  for (DebugDraw::Kind kind : {DebugDraw::Kind::Cast, DebugDraw::Kind::CastHit, DebugDraw::Kind::RayHit,
                               DebugDraw::Kind::HitNormal, DebugDraw::Kind::GroundNormal})
    EXPECT_TRUE(seen.count(kind)) << "line kind " << static_cast<int>(kind);

  // The hero's box (0.8 by 1.5, its bottom 0.01 above its feet) outlined where it is on screen.
  const GameObject* hero = run.engine.Find("Hero");
  ASSERT_NE(hero, nullptr);
  const Vec2 feet = hero->transform().position().xy();
  // Half of 0.8 is 0.4 to each side, the top is 0.01 + 1.5 = 1.51 above the feet, and the centre
  // is 0.01 + 0.75 = 0.76. The top edge is compared with min.y because window y grows downwards.
  const Vec2 topLeft = run.ToWindow(feet + Vec2{-0.4f, 1.51f});
  const Vec2 bottomRight = run.ToWindow(feet + Vec2{0.4f, 0.01f});
  const Vec2 centre = run.ToWindow(feet + Vec2{0, 0.76f});
  // The pointer is put on the hero's centre, which is what makes the overlay inspect the hero. The
  // outline and the inspected object are read after this call.
  const std::vector<DrawCommand>& picture = run.overlay.Build(run.engine, run.placement, centre);
  const auto outline = run.overlay.OutlineBounds(*hero);
  ASSERT_TRUE(outline);
  constexpr float kLineWidth = 3;  // the lines' own width, at most, around the box
  EXPECT_NEAR(outline->min.x, topLeft.x, kLineWidth);
  EXPECT_NEAR(outline->min.y, topLeft.y, kLineWidth);
  EXPECT_NEAR(outline->max().x, bottomRight.x, kLineWidth);
  EXPECT_NEAR(outline->max().y, bottomRight.y, kLineWidth);

  // The pointer on the hero lists its behaviours' fields.
  EXPECT_EQ(run.overlay.inspected(), hero);
  EXPECT_TRUE(HasText(picture, "NewPlayer"));
  // Fields are listed beneath their behaviour, indented by two spaces.
  EXPECT_TRUE(HasText(picture, "  maxHealth 3"));
  EXPECT_TRUE(HasText(picture, "Hero")) << "names over the objects";
  EXPECT_TRUE(HasText(picture, "physics steps")) << "the profile's rows";

  ASSERT_NE(run.overlay.profile(), nullptr);
  // The overlay was shown before the first frame, so all 300 frames of the loop are in the
  // profile.
  EXPECT_EQ(run.overlay.profile()->frames(), 300u);
  const Rect graph = run.overlay.graphRect();
  // The graph must end within the window and have a real area, as an empty rectangle would also
  // pass the two limits.
  EXPECT_LE(graph.max().x, run.placement.window.x);
  EXPECT_LE(graph.max().y, run.placement.window.y);
  EXPECT_GT(graph.size.x * graph.size.y, 0);
}

}  // namespace
