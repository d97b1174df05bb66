/*
 * Lays out the game's menus, HUD and pause menu on a headless renderer at several screen sizes and
 * checks that the text drawn stays inside its boxes. Each test sets the screen size first, then
 * runs frames so that a fresh list of draw commands exists, and reads the measured text rectangles
 * from that list. A separate test covers shrinking to fit on a label made for the purpose.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/render/HeadlessRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow_test_world.h"
#include "player/GameManager.h"

namespace {

// Call this before the frames whose layout is to be checked: it only sets the size on the backend,
// and the commands drawn earlier keep their old layout.
HeadlessRender& Screen(Engine& engine, int width, int height) {
  auto& render = static_cast<HeadlessRender&>(engine.System<RenderSystem>().backend());
  render.width = width;
  render.height = height;
  return render;
}

// The rectangle a command covers, and whether another lies inside it.
struct Box {
  float left, top, right, bottom;
  static Box Of(Vec2 center, Vec2 size) {
    return {center.x - size.x / 2, center.y - size.y / 2, center.x + size.x / 2, center.y + size.y / 2};
  }
  // The half pixel applies to each side on its own: in a box from 0 to 300, text from -0.5 to
  // 300.5 still counts as inside.
  bool Holds(const Box& o) const {
    constexpr float kSlack = 0.5f;  // rounding to pixels
    return o.left >= left - kSlack && o.right <= right + kSlack && o.top >= top - kSlack &&
           o.bottom <= bottom + kSlack;
  }
};

// Every text drawn fits its own box, and a label on a picture (a button) fits the picture.
void ExpectTextInsideItsBoxes(const HeadlessRender& render) {
  // Pictures are gathered in a pass of their own, so a label finds its button whichever of the two
  // was drawn first. The pointers lead into the last frame's commands, so the map must not be kept
  // past the next frame.
  std::map<const GameObject*, const DrawCommand*> pictures;
  for (const DrawCommand& c : render.last().ui)
    if (c.kind == DrawCommand::Kind::Image) pictures[c.source.get()] = &c;
  int texts = 0;
  for (const DrawCommand& c : render.last().ui) {
    if (c.kind != DrawCommand::Kind::Text || c.text.empty()) continue;
    ++texts;
    SCOPED_TRACE(c.text);
    // A failed ASSERT leaves only this helper, not the test that called it, so the later screens
    // are still checked.
    ASSERT_NE(c.font, nullptr);
    const Box text = Box::Of(c.TextCenter(), c.textSize);
    EXPECT_TRUE(Box::Of(c.center, c.size).Holds(text)) << "the text runs out of its own box";
    // Only the direct parent counts as the button's picture; a label nested deeper is checked
    // against its own box alone.
    const GameObject* parent = c.source ? c.source->parent() : nullptr;
    if (auto it = pictures.find(parent); it != pictures.end()) {
      EXPECT_TRUE(Box::Of(it->second->center, it->second->size).Holds(text))
          << "the label runs out of its button";
    }
  }
  // Without this, a screen that drew no text at all would pass.
  EXPECT_GT(texts, 0);
}

struct ScreenCase {
  int width, height;
};
class GameTextFits : public ::testing::TestWithParam<ScreenCase> {};

}  // namespace

TEST(UIText, TooLongATextIsSetSmallerOnTheFontsGridUnlessItMustKeepItsSize) {
  FlowWorld w(FlowWorld::Options(TEST_CONTENT_DIR));
  HeadlessRender& render = Screen(w.engine, 1920, 1080);
  GameObject* canvas = w.engine.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  // Both labels get the same text, font size and box, so the shrink flag is the only thing that
  // can make their results differ.
  auto text = [&](const char* name, bool shrink) {
    GameObject* o = w.engine.CreateObject(name, canvas);
    auto* t = o->AddComponent<UIText>();
    t->text = "A label much too long for it";
    t->fontSize = 40;
    t->size = {300, 60};
    t->alignment = UIText::Alignment::Center;
    t->verticalAlignment = UIText::VerticalAlignment::Middle;
    t->shrinkToFit = shrink;
    return t;
  };
  text("Shrinks", true);
  text("Keeps", false);
  w.Frames(1);
  // at(0) throws if the label was not drawn, which fails the test instead of reading past the end.
  const DrawCommand* shrunk = render.For("Shrinks").at(0);
  EXPECT_LT(shrunk->fontSize, 40);
  // Sizes go in steps of 10: from 40 the text may drop to 30, 20 or 10, but not to 35.
  EXPECT_EQ(static_cast<int>(shrunk->fontSize) % 10, 0);
  EXPECT_EQ(shrunk->lineCount, 1);
  EXPECT_LE(shrunk->textSize.x, 300);
  EXPECT_NEAR(shrunk->TextCenter().y, shrunk->center.y, 1e-3) << "centred in its box";
  const DrawCommand* kept = render.For("Keeps").at(0);
  EXPECT_EQ(kept->fontSize, 40);
  EXPECT_GT(kept->textSize.y, 60) << "wrapped past its box, as asked";
}

// Walks one running game through its screens, each click depending on the screen opened before it.
// The frames after each step let the new screen be drawn before its text is measured.
TEST_P(GameTextFits, MenuPauseMenuAndHudTextStayInsideTheirBoxes) {
  const ScreenCase s = GetParam();
  FlowWorld w(FlowWorld::Options(TEST_CONTENT_DIR));
  HeadlessRender& render = Screen(w.engine, s.width, s.height);
  ASSERT_TRUE(w.engine.LoadSceneNow("Menu"));
  w.Frames(3);
  {
    SCOPED_TRACE("main menu");
    ExpectTextInsideItsBoxes(render);
  }
  w.engine.Find("Options")->GetComponent<UIButton>()->Click();
  w.Frames(2);
  {
    SCOPED_TRACE("options");
    ASSERT_NE(w.engine.Find("OptionsScreen"), nullptr);
    ExpectTextInsideItsBoxes(render);
  }
  w.engine.Find("Controls")->GetComponent<UIButton>()->Click();
  w.Frames(2);
  {
    SCOPED_TRACE("keys and buttons");
    ASSERT_NE(w.engine.Find("ControlsScreen"), nullptr);
    ExpectTextInsideItsBoxes(render);
  }
  ASSERT_TRUE(w.engine.LoadSceneNow("Level1"));
  w.Frames(120);
  ASSERT_NE(GameManager::Instance(), nullptr);
  GameManager::Instance()->gemAmount = 1234567;  // a wide counter
  // The counter is changed while the level runs, so the HUD gets frames to show the seven digits
  // before the pause.
  w.Frames(200);
  w.Press("Pause");
  SCOPED_TRACE("pause menu over the level and its HUD");
  ExpectTextInsideItsBoxes(render);
  // The HUD's own texts could satisfy the check above, so this proves that the pause menu was
  // really open.
  EXPECT_FALSE(render.For("Resume").empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, GameTextFits,
                         // The window draws the menus on the game's low-resolution picture (180 rows at the
                         // menu's camera), where the font cannot get smaller than its 10-pixel em.
                         ::testing::Values(ScreenCase{320, 180}, ScreenCase{1280, 720}, ScreenCase{844, 390},
                                           ScreenCase{1920, 1080}),
                         [](const auto& param) {
                           // Names the cases by size, such as GameTextFits 1280x720. The sizes are
                           // joined by a letter because GoogleTest does not accept punctuation
                           // such as a dash in these names.
                           return std::to_string(param.param.width) + "x" +
                                  std::to_string(param.param.height);
                         });
