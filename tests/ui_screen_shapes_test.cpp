#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/DialogueBox.h"
#include "engine/animation/Animator.h"
#include "engine/input/TouchControls.h"
#include "engine/render/HeadlessRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/PlayerSettings.h"
#include "engine/ui/UIText.h"
#include "flow_test_world.h"

namespace {

// The level's picture as the window draws it: 256 rows (the camera's 16 units at 16
// pixels each), as wide as the screen's shape, with the phone's notch and corners as shares.
struct Shape {
  const char* name;
  int width;
  RenderSystem::SafeInsets safe;
};
const Shape kShapes[] = {
    {"4:3", 341, {}},
    {"16:10", 410, {}},
    {"16:9", 455, {}},
    {"12:5", 614, {}},
    {"phone 2532x1170, notch and corners", 554, {141.0f / 2532, 0, 141.0f / 2532, 63.0f / 1170}},
};

GameObject* Child(GameObject* parent, const std::string& name) {
  for (Transform* t : parent->transform().children())
    if (t->gameObject()->name == name) return t->gameObject();
  return nullptr;
}

bool Under(const GameObject* o, const GameObject* root) {
  return o && o->transform().IsChildOf(&root->transform());
}

struct Box {
  float left, top, right, bottom;
  // Whether a round control of this centre and radius reaches into the box.
  bool Touches(Vec2 c, float r) const {
    const float dx = std::max({left - c.x, 0.0f, c.x - right}),
                dy = std::max({top - c.y, 0.0f, c.y - bottom});
    return dx * dx + dy * dy < r * r;
  }
  static Box Of(Vec2 center, Vec2 size) {
    return {center.x - size.x / 2, center.y - size.y / 2, center.x + size.x / 2, center.y + size.y / 2};
  }
  bool Inside(const Box& o) const {
    constexpr float kSlack = 0.5f;  // rounding to pixels
    return left >= o.left - kSlack && right <= o.right + kSlack && top >= o.top - kSlack &&
           bottom <= o.bottom + kSlack;
  }
};

HeadlessRender& RenderOf(FlowWorld& w) {
  return static_cast<HeadlessRender&>(w.engine.System<RenderSystem>().backend());
}

// Level1 played three frames on a screen of this shape, 256 pixels tall.
bool PlayLevelOn(FlowWorld& w, const Shape& shape) {
  RenderOf(w).width = shape.width;
  RenderOf(w).height = 256;
  w.engine.System<RenderSystem>().SetSafeInsets(shape.safe);
  if (!w.engine.LoadSceneNow("Level1")) return false;
  w.Frames(3);
  return true;
}

}  // namespace

// The conversation box, its name tag and both options, and every HUD element, with their
// texts, lie inside the safe area on every shape the view follows.
TEST(UIScreenShapes, TheDialogueBoxAndTheHudStayInsideTheSafeAreaOnEveryShape) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    FlowWorld w(FlowWorld::Options(TEST_CONTENT_DIR));
    ASSERT_TRUE(PlayLevelOn(w, shape));
    HeadlessRender& render = RenderOf(w);
    GameObject* box = w.engine.Find("DialogueBox");
    GameObject* hud = w.engine.Find("HUD");
    ASSERT_TRUE(box && hud);
    GameObject* panel = Child(box, "Panel");
    ASSERT_NE(panel, nullptr);
    // Opened as a conversation with options opens it: the box's animations show the panels.
    box->GetComponent<Animator>()->SetBool("active", true);
    box->GetComponent<Animator>()->SetBool("hasChoices", true);
    w.Frames(60);
    // Longer than any speaker's name and option in the game, and a line that wraps twice.
    Child(panel, "Name")->GetComponent<UIText>()->text = "Old Tombstone";
    Child(panel, "Text")->GetComponent<UIText>()->text =
        "A line as long as a villager's longest, which wraps onto the box's second line and then a third";
    for (const char* option : {"Choice1", "Choice2"})
      Child(Child(panel, "Options"), option)->GetComponent<UIText>()->text = "What sort of problem, then?";
    w.Frames(1);
    const RenderSystem::SafeInsets& in = shape.safe;
    const float w_ = static_cast<float>(shape.width);
    const Box safe{in.left * w_, in.top * 256, w_ * (1 - in.right), 256 * (1 - in.bottom)};
    int boxItems = 0, hudItems = 0;
    const DrawCommand* border = render.For("Border").empty() ? nullptr : render.For("Border").front();
    ASSERT_TRUE(border && border->source->parent() == panel) << "the box's own border is drawn first";
    for (const DrawCommand& c : render.last().ui) {
      const bool inBox = Under(c.source.get(), box), inHud = Under(c.source.get(), hud);
      // The cover's irises fill the whole screen by design.
      if (!(inBox || inHud) || (inHud && Under(c.source.get(), Child(hud, "Cover")))) continue;
      SCOPED_TRACE(c.source->name);
      const bool text = c.kind == DrawCommand::Kind::Text;
      if (text && c.text.empty()) continue;
      (inBox ? boxItems : hudItems) += 1;
      EXPECT_TRUE((text ? Box::Of(c.TextCenter(), c.textSize) : Box::Of(c.center, c.size)).Inside(safe))
          << "outside the safe area";
      if (text) {
        EXPECT_TRUE(Box::Of(c.TextCenter(), c.textSize).Inside(Box::Of(c.center, c.size)))
            << "out of its box";
      }
      // The line and the prompt (as its animation moves it) sit on the box; the name tag
      // rides its top edge and the options stand above it.
      const GameObject* o = c.source.get();
      if (o->parent() == panel && (o->name == "Text" || o->name == "Next")) {
        EXPECT_TRUE((text ? Box::Of(c.TextCenter(), c.textSize) : Box::Of(c.center, c.size))
                        .Inside(Box::Of(border->center, border->size)))
            << "off the box";
      }
    }
    EXPECT_GE(boxItems, 10) << "the box, its tag, its texts and its options were drawn";
    EXPECT_GE(hudItems, 8);
  }
}

// The touch controls drawn over the phone's picture leave the HUD readable: the pause
// button keeps off the item slot in the top-right corner at every size the player picks.
TEST(UIScreenShapes, TheTouchPauseButtonKeepsOffTheHudsItemSlot) {
  const Shape& phone = kShapes[4];
  FlowWorld w(FlowWorld::Options(TEST_CONTENT_DIR));
  ASSERT_TRUE(PlayLevelOn(w, phone));
  HeadlessRender& render = RenderOf(w);
  ASSERT_FALSE(render.For("ItemSlot").empty());
  const DrawCommand& slot = *render.For("ItemSlot").front();
  // The window is 2532x1170; the picture is scaled up to fill it.
  const float scale = 1170.0f / 256;
  const Box drawn = Box::Of(slot.center * scale, slot.size * scale);
  for (const float size : {0.6f, 1.0f, 1.2f}) {
    SCOPED_TRACE(size);
    TouchControls touch;
    touch.SetScale(size);
    touch.SetSafeMargins(141, 0, 141, 63);
    touch.Layout(2532, 1170);
    for (const TouchControls::Button& b : touch.buttons()) {
      if (b.control != "touch:pause") continue;
      const Box button = Box::Of(b.center, {2 * b.radius, 2 * b.radius});
      EXPECT_TRUE(button.right < drawn.left || button.bottom < drawn.top)
          << "the pause button at " << b.center.x << "," << b.center.y << " covers the item slot from x "
          << drawn.left;
    }
  }
}

// Phones and tablets held sideways: while a conversation shows, no touch control the
// player can see or press lies over the box, its name tag or its options, at any size the
// player picks for the controls; once it closes, the play controls are back.
TEST(UIScreenShapes, NoTouchControlCoversTheConversationOnAnyPhoneOrTablet) {
  struct Device {
    const char* name;
    int width, height;               // window pixels, all inside the shapes the view follows
    float left, top, right, bottom;  // pixels a notch or corners hide
  };
  const Device kDevices[] = {
      {"19.5:9 phone, 844x390 at 3x, notch", 2532, 1170, 141, 0, 141, 63},
      {"20:9 phone", 2400, 1080, 0, 0, 0, 0},
      {"16:9 phone", 1920, 1080, 0, 0, 0, 0},
      {"4:3 tablet", 2048, 1536, 0, 0, 0, 0},
  };
  for (const Device& d : kDevices) {
    SCOPED_TRACE(d.name);
    const float W = static_cast<float>(d.width), H = static_cast<float>(d.height);
    const Shape shape{
        d.name, static_cast<int>(256 * W / H + 0.5f), {d.left / W, d.top / H, d.right / W, d.bottom / H}};
    FlowWorld w(FlowWorld::Options(TEST_CONTENT_DIR));
    ASSERT_TRUE(PlayLevelOn(w, shape));
    GameObject* boxObject = w.engine.Find("DialogueBox");
    ASSERT_NE(boxObject, nullptr);
    auto* box = boxObject->GetComponent<DialogueBox>();
    // A sign's conversation offers its options on the first line.
    box->Appear("signPost1", "Signpost", nullptr, false, {}, {}, "", nullptr, "", true);
    for (int i = 0; i < 300 && !box->animator->GetBool("hasChoices"); ++i) w.Frames(1);
    w.Frames(30);  // the options panel's animation ends
    ASSERT_TRUE(box->animator->GetBool("hasChoices"));

    // The picture is scaled up to the window's height and fills it.
    const float scale = H / 256;
    std::vector<Box> drawn;
    for (const DrawCommand& c : RenderOf(w).last().ui) {
      if (!Under(c.source.get(), boxObject)) continue;
      const bool text = c.kind == DrawCommand::Kind::Text;
      if (text && c.text.empty()) continue;
      const Box b = text ? Box::Of(c.TextCenter(), c.textSize) : Box::Of(c.center, c.size);
      drawn.push_back({b.left * scale, b.top * scale, b.right * scale, b.bottom * scale});
    }
    ASSERT_GE(drawn.size(), 8u) << "the box, its tag, its line and its options";

    for (const int size : {PlayerSettings::kMinTouchSize, 100, PlayerSettings::kMaxTouchSize}) {
      SCOPED_TRACE(size);
      TouchControls touch;
      touch.SetScale(static_cast<float>(size) / 100);
      touch.SetSafeMargins(d.left, d.top, d.right, d.bottom);
      touch.Layout(d.width, d.height);
      touch.SetOffered({"touch:talk", "touch:flame"});
      touch.SetAside(w.engine.input.touchAside());
      int shown = 0;
      const auto check = [&](const std::string& what, Vec2 c, float r) {
        ++shown;
        for (const Box& b : drawn)
          EXPECT_FALSE(b.Touches(c, r)) << what << " at " << c.x << "," << c.y << " covers the box's part at "
                                        << b.left << "," << b.top << " - " << b.right << "," << b.bottom;
      };
      if (touch.pad().shown) check("the pad", touch.pad().center, touch.pad().radius);
      for (const TouchControls::Button& b : touch.buttons())
        if (b.shown) check(b.control, b.center, b.radius);
      EXPECT_GE(shown, 1) << "pause stays within reach";
    }

    for (int i = 0; i < 300 && box->typing; ++i) w.Frames(1);
    w.Frames(1);  // the box sees the confirm up
    box->Confirm();
    w.Frames(2);
    ASSERT_FALSE(box->activated);
    EXPECT_EQ(w.engine.input.touchAside(), TouchAside::None)
        << "the play controls come back with the box gone";
  }
}
