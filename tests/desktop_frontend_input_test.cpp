/*
 * Feeds SDL events to DesktopInput and checks the control values it reports under names such as
 * "key:Space", "mouse:1" and "pad:a". The keyboard, mouse and touch tests build events by hand and
 * pass them straight to Handle for a 1280x720 window. The gamepad test drives a virtual pad and
 * lets SDL queue the events itself. State may be read at any point in a frame, but EndFrame
 * decides when a press and release within one frame is let go.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/sdl/DesktopInput.h"

namespace {
// SDL with game controllers but no display; a virtual pad stands in for a real one.
struct DesktopInputTest : ::testing::Test {
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }

  // Call this after each change to the virtual pad and before State is read: the update makes SDL
  // notice the change, and the loop hands the queued events to the input.
  void Pump(DesktopInput& input) {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.Handle(e, 1280, 720);
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
  }
  static SDL_Event Mouse(Uint32 type, Uint8 button, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    return e;
  }
  // SDL gives finger positions as fractions of the window, so callers divide pixels by 1280 and
  // 720.
  static SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // A control missing from the map reads as 0, so a check for 0 holds whether it was released or
  // not seen at all.
  static float Value(const InputBindings::DeviceState& s, const std::string& control) {
    auto it = s.find(control);
    return it == s.end() ? 0.0f : it->second;
  }
};
}  // namespace

TEST_F(DesktopInputTest, KeysAndMouseButtonsUseTheBindingsNamesAndTouchTapsDoNotCountTwice) {
  DesktopInput input;
  input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE), 1280, 720);
  input.Handle(Key(SDL_KEYDOWN, SDLK_LCTRL), 1280, 720);
  // SDL numbers the right button 3 and the left 1, while the bindings call them mouse:1 and
  // mouse:0.
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0), 1280, 720);
  // SDL marks the mouse events it makes from touches with this id. Counting them would make one
  // tap both a touch and a click.
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), 1280, 720);
  auto state = input.State();
  EXPECT_EQ(Value(state, "key:Space"), 1);
  EXPECT_EQ(Value(state, "key:Left Ctrl"), 1);
  EXPECT_EQ(Value(state, "mouse:1"), 1);
  EXPECT_EQ(Value(state, "mouse:0"), 0);

  // The press belongs to a finished frame from here on, so the release below takes effect at once.
  input.EndFrame();
  input.Handle(Key(SDL_KEYUP, SDLK_SPACE), 1280, 720);
  EXPECT_EQ(Value(input.State(), "key:Space"), 0);

  // Releases made while another window has the keyboard are never seen.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.Handle(focus, 1280, 720);
  EXPECT_EQ(Value(input.State(), "key:Left Ctrl"), 0);
  EXPECT_EQ(Value(input.State(), "mouse:1"), 0);
}

TEST_F(DesktopInputTest, AClickOrKeyPressedAndReleasedInOneFrameStillPressesForThatFrame) {
  DesktopInput input;
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0), 1280, 720);
  input.Handle(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0), 1280, 720);
  input.Handle(Key(SDL_KEYDOWN, SDLK_RETURN), 1280, 720);
  input.Handle(Key(SDL_KEYUP, SDLK_RETURN), 1280, 720);
  EXPECT_EQ(Value(input.State(), "mouse:0"), 1) << "a touchpad tap-to-click is a click";
  EXPECT_EQ(Value(input.State(), "key:Return"), 1);
  input.EndFrame();
  EXPECT_EQ(Value(input.State(), "mouse:0"), 0) << "released at the next frame";
  EXPECT_EQ(Value(input.State(), "key:Return"), 0);
}

TEST_F(DesktopInputTest, TouchShowsTheControlsAndTheKeyboardHidesThem) {
  DesktopInput input;
  input.touch().Layout(1280, 720);
  const Vec2 jump = input.touch().buttons().front().center;
  input.Handle(Finger(SDL_FINGERDOWN, jump.x / 1280, jump.y / 720), 1280, 720);
  EXPECT_TRUE(input.touch().visible());
  EXPECT_EQ(Value(input.State(), "touch:jump"), 1);
  input.Handle(Finger(SDL_FINGERUP, jump.x / 1280, jump.y / 720), 1280, 720);
  input.Handle(Key(SDL_KEYDOWN, SDLK_a), 1280, 720);
  EXPECT_FALSE(input.touch().visible());
}

TEST_F(DesktopInputTest, APadPluggedInLaterIsReadWithUpAsPositiveAndUnpluggingForgetsIt) {
  LogCapture log;
  DesktopInput input;
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  Pump(input);
  EXPECT_TRUE(log.Contains("Gamepad connected"));
  // SDL finds a joystick by instance id only once it has been opened, so a non-null result also
  // shows that the input opened the pad.
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  // The lowest raw value must come out as exactly -1; dividing by 32767 alone would give slightly
  // less.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  Pump(input);
  auto state = input.State();
  EXPECT_EQ(Value(state, "pad:a"), 1);
  EXPECT_EQ(Value(state, "pad:leftx"), -1);
  EXPECT_EQ(Value(state, "pad:lefty"), 1);

  SDL_JoystickDetachVirtual(device);
  Pump(input);
  EXPECT_EQ(Value(input.State(), "pad:a"), 0);
  EXPECT_TRUE(log.Contains("Gamepad disconnected"));
}
