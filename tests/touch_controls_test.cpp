/*
 * Drives the on-screen touch controls with made-up fingers and checks which controls count as
 * held, where they lie and when they show. A test reports fingers going down, moving and lifting
 * by id, then reads the outcome through Held. EndFrame marks the frame boundary: a press lifted in
 * the frame it began still counts until then, so tests call EndFrame before a lift that should
 * release at once. A finger on no control gives "touch:tap" and moves the pointer. Coordinates are
 * window pixels with y growing downwards.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/input/TouchControls.h"

namespace {
// Writes into a new state on each call, so nothing carries over from an earlier one. Values are
// analogue, and 0.5 or more counts as held.
std::set<std::string> Held(const TouchControls& touch) {
  InputBindings::DeviceState state;
  touch.Write(state);
  std::set<std::string> held;
  for (auto& [control, value] : state)
    if (value >= 0.5f) held.insert(control);
  return held;
}

// Throws for an unknown name, so a misspelt control fails its test with a clear message. Hidden
// buttons are found too, since shown is not looked at.
const TouchControls::Button& ButtonNamed(const TouchControls& touch, const std::string& control) {
  for (auto& b : touch.buttons())
    if (b.control == control) return b;
  throw std::runtime_error("no button " + control);
}

struct TouchControlsTest : ::testing::Test {
  TouchControls touch;
  void SetUp() override { touch.Layout(1280, 720); }
  // Returns a copy, so a test can keep the position after the button is hidden or moved.
  Vec2 Center(const std::string& control) { return ButtonNamed(touch, control).center; }
};
}  // namespace

TEST(TouchLayout, ControlsStayInsideTheWindowAndApartOnAnyShapeAndAnySizeThePlayerPicks) {
  // Three scales by five window shapes, upright and sideways, make 15 layouts.
  for (float scale : {0.6f, 1.0f, 1.2f})
    for (auto [w, h] : {std::pair{1280, 720}, {720, 1280}, {800, 600}, {2400, 1080}, {320, 240}}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(scale));
      TouchControls touch;
      touch.SetScale(scale);
      touch.Layout(w, h);
      struct Circle {
        Vec2 c;
        float r;
      };
      // The pad is circle 0 and the buttons follow in their own order, which is how to read the
      // numbers in an overlap message. Hidden buttons are included, as they may be offered later.
      std::vector<Circle> circles{{touch.pad().center, touch.pad().radius}};
      for (auto& b : touch.buttons()) circles.push_back({b.center, b.radius});
      for (size_t i = 0; i < circles.size(); ++i) {
        auto [c, r] = circles[i];
        EXPECT_GE(c.x - r, 0);
        EXPECT_GE(c.y - r, 0);
        EXPECT_LE(c.x + r, w);
        EXPECT_LE(c.y + r, h);
        // Compares each pair once. The distance must be greater than the sum of the radii, so
        // circles that merely touch fail too.
        for (size_t j = 0; j < i; ++j)
          EXPECT_GT(Vec2::Distance(c, circles[j].c), r + circles[j].r)
              << "controls " << i << " and " << j << " overlap";
      }
    }
}

TEST(TouchLayout, ControlsKeepClearOfTheHiddenEdges) {
  // A phone held sideways, its notch on the left, rounded corners and a home bar below.
  TouchControls touch;
  touch.Layout(2532, 1170);
  const float left = 141, top = 30, right = 141, bottom = 63;
  // Set after the layout, so the margins must take effect at once without another call to Layout.
  // Here they leave x from 141 to 2391 and y from 30 to 1107.
  touch.SetSafeMargins(left, top, right, bottom);
  EXPECT_GE(touch.pad().center.x - touch.pad().radius, left);
  EXPECT_LE(touch.pad().center.y + touch.pad().radius, 1170 - bottom);
  for (auto& b : touch.buttons()) {
    SCOPED_TRACE(b.control);
    EXPECT_LE(b.center.x + b.radius, 2532 - right);
    EXPECT_GE(b.center.y - b.radius, top);
    EXPECT_LE(b.center.y + b.radius, 1170 - bottom);
  }
  touch.FingerDown(1, ButtonNamed(touch, "touch:jump").center);
  EXPECT_TRUE(Held(touch).count("touch:jump")) << "pressable where it is drawn";
  touch.Layout(2532, 1170);  // a resize keeps the margins
  EXPECT_GE(touch.pad().center.x - touch.pad().radius, left);
}

TEST_F(TouchControlsTest, PadDirectionsCoverEightSectorsWithADeadZone) {
  const float r = touch.pad().radius;
  struct Case {
    Vec2 offset;
    std::set<std::string> held;
  };
  // Offsets are fractions of the pad's radius, so the cases hold at any size. The left case is
  // about 7 degrees off the axis and must still give left alone, while 45 degrees gives two
  // directions together.
  const Case cases[] = {
      {{0.1f * r, 0}, {}},  // resting thumb
      {{0.8f * r, 0}, {"touch:right"}},
      {{-0.8f * r, 0.1f * r}, {"touch:left"}},
      {{0, -0.8f * r}, {"touch:up"}},  // window y grows downwards
      {{0, 0.8f * r}, {"touch:down"}},
      {{0.6f * r, -0.6f * r}, {"touch:right", "touch:up"}},
      {{-0.6f * r, 0.6f * r}, {"touch:left", "touch:down"}},
      {{3 * r, 0.2f * r}, {"touch:right"}},  // dragged far outside the pad
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset.x / r) + "," + std::to_string(c.offset.y / r));
    // The finger lands on the pad first and then moves, because it is the touch down that claims
    // the pad. That is what lets the last case steer from three radii away.
    touch.FingerDown(1, touch.pad().center);
    touch.FingerMove(1, touch.pad().center + c.offset);
    EXPECT_EQ(Held(touch), c.held);
    // The knob stays within the pad however far the finger goes; 0.01 allows for rounding.
    EXPECT_LE(Vec2::Distance(touch.pad().knob, touch.pad().center), r + 0.01f);
    // Without this the lift would fall in the same frame as the press, and the direction would
    // still be held at the next check.
    touch.EndFrame();
    touch.FingerUp(1);
    EXPECT_TRUE(Held(touch).empty());
  }
}

TEST_F(TouchControlsTest, EachFingerIsTrackedOnItsOwn) {
  touch.FingerDown(7, touch.pad().center + Vec2{touch.pad().radius * 0.9f, 0});
  touch.FingerDown(8, Center("touch:jump"));
  touch.FingerDown(9, Center("touch:punch"));
  EXPECT_EQ(Held(touch), (std::set<std::string>{"touch:right", "touch:jump", "touch:punch"}));

  // A second finger on the pad does not take it over; it is a mere tap.
  touch.FingerDown(10, touch.pad().center - Vec2{touch.pad().radius * 0.9f, 0});
  EXPECT_EQ(Held(touch), (std::set<std::string>{"touch:right", "touch:jump", "touch:punch", "touch:tap"}));

  touch.EndFrame();
  touch.FingerUp(8);
  touch.FingerUp(10);
  EXPECT_EQ(Held(touch), (std::set<std::string>{"touch:right", "touch:punch"}));
  touch.FingerUp(7);
  touch.FingerUp(9);
  EXPECT_TRUE(Held(touch).empty());
}

TEST_F(TouchControlsTest, SlidingMovesThePressBetweenButtonsAndOffReleasesIt) {
  // The last slide ends on flame, so it has to be on offer by then.
  touch.SetOffered({"touch:flame"});
  touch.FingerDown(1, Center("touch:punch"));
  touch.FingerDown(2, Center("touch:jump"));
  touch.FingerMove(1, Center("touch:jump"));
  // Punch is gone although no frame has ended since it was pressed: sliding off releases at once,
  // unlike lifting.
  EXPECT_EQ(Held(touch), (std::set<std::string>{"touch:jump"}));
  touch.EndFrame();
  touch.FingerUp(2);  // the sliding finger still holds jump
  EXPECT_EQ(Held(touch), (std::set<std::string>{"touch:jump"}));
  touch.FingerMove(1, {640, 100});
  EXPECT_EQ(Held(touch), (std::set<std::string>{"touch:tap"}));
  touch.FingerMove(1, Center("touch:flame"));
  EXPECT_EQ(Held(touch), (std::set<std::string>{"touch:flame"}));
}

TEST_F(TouchControlsTest, AFingerOnNoControlIsAPointerThatStaysWhereItWasLifted) {
  // No pointer exists until a finger has touched outside the controls.
  EXPECT_FALSE(touch.pointer().has_value());
  touch.FingerDown(1, Center("touch:jump"));
  EXPECT_FALSE(touch.pointer().has_value());  // controls do not move the pointer
  touch.FingerDown(2, {600, 300});
  touch.FingerMove(2, {610, 320});
  EXPECT_EQ(Held(touch), (std::set<std::string>{"touch:jump", "touch:tap"}));
  touch.EndFrame();
  touch.FingerUp(2);
  EXPECT_EQ(Held(touch), (std::set<std::string>{"touch:jump"}));
  ASSERT_TRUE(touch.pointer().has_value());
  EXPECT_EQ(*touch.pointer(), (Vec2{610, 320}));
}

TEST_F(TouchControlsTest, ATapLiftedInTheFrameItTouchedStillPressesForThatFrame) {
  for (const char* control : {"touch:jump", "touch:punch"}) {
    touch.FingerDown(1, Center(control));
    touch.FingerUp(1);
    // No EndFrame has run between touch and lift, so a game that reads input once a frame still
    // sees the press.
    EXPECT_EQ(Held(touch), std::set<std::string>{control}) << "an instant tap is a press";
    touch.EndFrame();
    EXPECT_TRUE(Held(touch).empty()) << "and is let go at the next frame";
  }
  touch.FingerDown(2, {600, 300});
  touch.FingerUp(2);
  EXPECT_EQ(Held(touch), std::set<std::string>{"touch:tap"}) << "a quick tap on a menu button";
  touch.EndFrame();
  EXPECT_TRUE(Held(touch).empty());
}

TEST_F(TouchControlsTest, ShownByATouchHiddenByOtherDevicesUnlessForced) {
  EXPECT_FALSE(touch.visible());
  touch.FingerDown(1, {640, 360});
  touch.FingerUp(1);
  EXPECT_TRUE(touch.visible());
  touch.OtherDeviceUsed();
  EXPECT_FALSE(touch.visible());
  touch.SetForced(true);
  // Called again after forcing, to show that another device no longer hides the controls.
  touch.OtherDeviceUsed();
  EXPECT_TRUE(touch.visible());
}

TEST_F(TouchControlsTest, ResizingKeepsHeldControls) {
  touch.FingerDown(1, Center("touch:pause"));
  // The finger reports no new position after the resize, so the hold must carry over to the new
  // layout by itself.
  touch.Layout(1920, 1080);
  EXPECT_EQ(Held(touch), (std::set<std::string>{"touch:pause"}));
  EXPECT_TRUE(ButtonNamed(touch, "touch:pause").pressed);
  touch.EndFrame();
  touch.FingerUp(1);
  EXPECT_TRUE(Held(touch).empty());
}

TEST_F(TouchControlsTest, TheTalkButtonShowsAndAnswersOnlyWhileOffered) {
  // Read while the button is hidden: it keeps its place in the layout, which lets the test touch
  // that exact spot before and after the offer.
  const Vec2 talk = Center("touch:talk");
  EXPECT_FALSE(ButtonNamed(touch, "touch:talk").shown);
  touch.FingerDown(1, talk);
  EXPECT_EQ(Held(touch), std::set<std::string>{"touch:tap"}) << "a hidden control is the screen under it";
  touch.EndFrame();
  touch.FingerUp(1);

  touch.SetOffered({"touch:talk"});
  EXPECT_TRUE(ButtonNamed(touch, "touch:talk").shown);
  touch.FingerDown(2, talk);
  EXPECT_EQ(Held(touch), std::set<std::string>{"touch:talk"});
  // Withdrawn in the same frame as the press, so the rule that keeps a quick tap alive until
  // EndFrame must not apply here.
  touch.SetOffered({});
  EXPECT_TRUE(Held(touch).empty()) << "taken away under the finger, it lets go and taps nothing";
  touch.FingerUp(2);
  touch.Layout(1280, 720);
  EXPECT_FALSE(ButtonNamed(touch, "touch:talk").shown) << "a new layout keeps it hidden";
}

TEST_F(TouchControlsTest, ControlsStandAsideForAConversationOrAMenuAndTheScreenUnderThemTakesTaps) {
  const Vec2 pad = touch.pad().center, jump = Center("touch:jump"), pause = Center("touch:pause");
  // Offered first, so that talk being hidden below is due to SetAside and not to a missing offer.
  touch.SetOffered({"touch:talk"});
  touch.FingerDown(1, pad);
  touch.FingerMove(1, pad + Vec2{touch.pad().radius, 0});
  touch.FingerDown(2, jump);
  touch.EndFrame();
  ASSERT_EQ(Held(touch), (std::set<std::string>{"touch:right", "touch:jump"}));

  touch.SetAside(TouchAside::PlayControls);
  EXPECT_FALSE(touch.pad().shown);
  for (auto& b : touch.buttons()) EXPECT_EQ(b.shown, b.control == "touch:pause") << b.control;
  EXPECT_TRUE(Held(touch).empty()) << "the held pad and jump let go";
  // The finger that held the pad slides to where jump was, and the other moves 5 pixels. Neither
  // becomes a tap, because their touches began on controls that were then taken away.
  touch.FingerMove(1, jump);
  touch.FingerMove(2, jump + Vec2{5, 0});
  EXPECT_TRUE(Held(touch).empty()) << "fingers whose controls went away stay inert while they slide";
  touch.FingerDown(3, pad);
  EXPECT_EQ(Held(touch), std::set<std::string>{"touch:tap"}) << "where the pad was, a tap reaches the screen";
  touch.EndFrame();
  touch.FingerUp(3);
  touch.FingerDown(4, pause);
  EXPECT_EQ(Held(touch), std::set<std::string>{"touch:pause"}) << "pause stays for a conversation";

  touch.SetAside(TouchAside::AllControls);
  for (auto& b : touch.buttons()) EXPECT_FALSE(b.shown) << b.control;
  EXPECT_TRUE(Held(touch).empty()) << "a menu takes pause away too";
  touch.EndFrame();
  touch.FingerUp(4);
  touch.FingerDown(5, pause);
  EXPECT_EQ(Held(touch), std::set<std::string>{"touch:tap"});
  touch.EndFrame();
  touch.FingerUp(5);

  touch.SetAside(TouchAside::None);
  EXPECT_TRUE(touch.pad().shown);
  EXPECT_TRUE(ButtonNamed(touch, "touch:talk").shown) << "the offer still holds";
  // Fingers 1 and 2 have been down since the start, and finger 1 rests right on jump, which is
  // showing again. It must still not press it.
  EXPECT_TRUE(Held(touch).empty()) << "fingers held through the change press nothing until lifted";
  touch.FingerUp(1);
  touch.FingerUp(2);
  // Landing on the pad's edge steers at once, with no move needed, now that the old finger has let
  // go of it.
  touch.FingerDown(6, pad + Vec2{-touch.pad().radius, 0});
  EXPECT_EQ(Held(touch), std::set<std::string>{"touch:left"});
}
