/*
 * Tests animator controllers in two halves: first reading them from JSON, then playing them frame
 * by frame. The loading half feeds broken documents to AnimatorController::FromJson and compares
 * the error text, then loads good files through Assets. The playback half builds an object with an
 * Animator inside a real Engine, sets parameters, advances time in fixed steps and looks at the
 * current state, the transforms and the calls that animation events made. Those calls reach the
 * test through a global pointer to the fixture's call log. The expectations depend on exact frame
 * counts, so changing a clip length, an exit time or a frame step means working out the numbers
 * around it again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine_test_world.h"

namespace {

using nlohmann::json;

// Content root of the test fixtures; the asset paths in the documents below, such as
// sprites/test.json, are relative to it.
const char* kMedia = TEST_FIXTURE_DIR "/media/content";

// Parses a document that must be refused and returns the message. The check is an EXPECT because
// gtest's ASSERT macros need a function returning void; if the document loads after all, the empty
// message then fails the caller's prefix check too.
std::string LoadError(const json& doc) {
  std::string error;
  auto controller = AnimatorController::FromJson(doc, "animations/bad.json", error);
  EXPECT_EQ(controller, nullptr);
  return error;
}

// json::array says outright that the state sits in a one-element array; braces around a single
// json value may instead be taken as a plain copy of it.
json OneState(json state) { return {{"states", json::array({state})}}; }

// The clip lands in the first state, so errors inside it are expected under /states/0/clip.
json ClipState(json clip) { return OneState({{"name", "A"}, {"clip", clip}}); }

// One refused document: a label for failure output, the document, and a fragment that the error
// must contain. The fragment need not be the whole message.
struct BadController {
  const char* what;
  json doc;
  const char* expected;
};

// The engine is not named again, but it has to live through the loop: cases such as the unknown
// sprite frame need sprites/test.json from its content root.
TEST(AnimatorControllerLoad, ErrorsNameTheFilePathAndProblem) {
  Engine engine(TestEngineOptions(kMedia));
  const json trig = {{"name", "go"}, {"type", "trigger"}};
  const json flag = {{"name", "on"}, {"type", "bool"}};
  // Each position is a path of keys and zero-based indexes. In "keys going back" the key times are
  // 0.5 and then 0.2, so the error points at keys/1/0: the second key, its first value. A case
  // should hold a single mistake, or another check may answer first; the transition to "Nowhere"
  // has an exit time for that reason, as one with neither exit time nor conditions is refused as
  // never taken.
  const BadController cases[] = {
      {"unknown key",
       {{"states", json::array({{{"name", "A"}}})}, {"bogus", 1}},
       "/bogus: unknown key \"bogus\""},
      {"no states", {{"states", json::array()}}, "/states: expected at least one state"},
      {"parameter type",
       {{"parameters", {{{"name", "x"}, {"type", "double"}}}}, {"states", {{{"name", "A"}}}}},
       "/parameters/0/type: expected one of float, int, bool, trigger"},
      {"parameter twice",
       {{"parameters", {flag, flag}}, {"states", {{{"name", "A"}}}}},
       "/parameters/1/name: a second parameter named \"on\""},
      {"default of a trigger",
       {{"parameters", {{{"name", "t"}, {"type", "trigger"}, {"default", true}}}},
        {"states", {{{"name", "A"}}}}},
       "/parameters/0/default: does not fit"},
      {"state twice",
       {{"states", {{{"name", "A"}}, {{"name", "A"}}}}},
       "/states/1/name: a second state named \"A\""},
      {"default state",
       {{"states", {{{"name", "A"}}}}, {"defaultState", "B"}},
       "/defaultState: no state named \"B\""},
      {"transition target",
       OneState({{"name", "A"}, {"transitions", {{{"to", "Nowhere"}, {"exitTime", 1}}}}}),
       "/states/0/transitions/0/to: no state named \"Nowhere\""},
      {"transition never taken", OneState({{"name", "A"}, {"transitions", {{{"to", "A"}}}}}),
       "/states/0/transitions/0: never taken"},
      {"condition parameter",
       OneState(
           {{"name", "A"},
            {"transitions", {{{"to", "A"}, {"conditions", {{{"parameter", "nope"}, {"mode", "true"}}}}}}}}),
       "/states/0/transitions/0/conditions/0/parameter: no parameter named \"nope\""},
      {"mode against type",
       {{"parameters", {flag}},
        {"states",
         {{{"name", "A"},
           {"transitions",
            {{{"to", "A"},
              {"conditions", {{{"parameter", "on"}, {"mode", "greater"}, {"threshold", 1}}}}}}}}}}},
       "/states/0/transitions/0/conditions/0/mode: greater does not apply to the bool parameter \"on\""},
      {"trigger with threshold",
       {{"parameters", {trig}},
        {"states",
         {{{"name", "A"},
           {"transitions",
            {{{"to", "A"},
              {"conditions", {{{"parameter", "go"}, {"mode", "trigger"}, {"threshold", 1}}}}}}}}}}},
       "/conditions/0/threshold: this mode compares with nothing"},
      {"clip file missing", ClipState("animations/none.json"),
       "/states/0/clip: missing asset \"animations/none.json\""},
      {"keys going back",
       ClipState({{"tracks", {{{"property", "rotation"}, {"keys", {{0.5, 0}, {0.2, 1}}}}}}}),
       "/states/0/clip/tracks/0/keys/1/0: key times must be 0 or more and not decrease"},
      {"property", ClipState({{"tracks", {{{"property", "colour"}, {"keys", {{0, 1}}}}}}}),
       "/states/0/clip/tracks/0/property: expected sprite, position"},
      {"sprite frame",
       ClipState({{"tracks", {{{"property", "sprite"}, {"keys", {{0, "sprites/test.json#zzz"}}}}}}}),
       "/states/0/clip/tracks/0/keys/0/1: sprites/test.json has no frame \"zzz\""},
      {"mixed position keys",
       ClipState({{"tracks", {{{"property", "position"}, {"keys", {{0, {0, 0}}, {1, {0, 0, 1}}}}}}}}),
       "/keys/1/1: every key of a track has the same number of values"},
      {"enabled component",
       ClipState({{"tracks", {{{"property", "enabled"}, {"component", "Gizmo"}, {"keys", {{0, true}}}}}}}),
       "/states/0/clip/tracks/0/component: unknown component \"Gizmo\""},
      {"sheet animation",
       ClipState({{"tracks", {{{"property", "sprite"}, {"animation", "sprites/test.json#walk"}}}}}),
       "/tracks/0/animation: sprites/test.json has no animation \"walk\""},
      {"event operation", ClipState({{"events", {{{"time", 0}}}}}),
       "/states/0/clip/events/0: missing \"operation\""},
      {"event arguments", ClipState({{"events", {{{"operation", "Go"}, {"int", 1}, {"text", "x"}}}}}),
       "/states/0/clip/events/0: more than one argument"},
      {"event asset", ClipState({{"events", {{{"operation", "Go"}, {"asset", "sounds/none.ogg"}}}}}),
       "/states/0/clip/events/0/asset: missing asset \"sounds/none.ogg\""},
      {"event after the end",
       ClipState({{"length", 0.5}, {"events", {{{"time", 0.7}, {"operation", "Go"}}}}}),
       "/states/0/clip/events/0/time: after the end of the clip"},
  };
  for (const auto& c : cases) {
    const std::string error = LoadError(c.doc);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with the file's name.
    EXPECT_EQ(error.rfind("animations/bad.json: ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

// The fixture's door has one clip written inside the controller and one kept in a file of its own;
// a separate clip carries its file's path.
TEST(AnimatorControllerLoad, ReadsFilesWithInlineAndSeparateClips) {
  Engine engine(TestEngineOptions(kMedia));
  std::string error;
  auto door = Assets::Get<AnimatorController>("animations/door.json", error);
  ASSERT_TRUE(door) << error;
  // Fatal, because the lines below index both states.
  ASSERT_EQ(door->states.size(), 2u);
  EXPECT_EQ(door->states[1].clip->path, "animations/door_open.json");
  EXPECT_FLOAT_EQ(door->states[1].clip->length, 1);
  // A clip keyed at one moment still lasts a frame.
  EXPECT_GT(door->states[0].clip->length, 0);
  ASSERT_EQ(door->states[0].transitions.size(), 1u);
  // The target's name has been resolved to an index into states, so 1 is the second state.
  EXPECT_EQ(door->states[0].transitions[0].destination, 1);
}

// Uses the game's own content folder instead of the fixtures, so a controller there that no longer
// parses fails here with its error. Further paths can join the list.
TEST(AnimatorControllerLoad, ExampleControllersInContentLoad) {
  Engine engine(TestEngineOptions(TEST_CONTENT_DIR));
  for (const char* path : {"animations/SpawnCabinet.json"}) {
    std::string error;
    EXPECT_TRUE(Assets::Get<AnimatorController>(path, error)) << error;
  }
}

// ------------------------------------------------------------------ playback

CallLog* gEvents = nullptr;

// Receives animation events.
class AnimEventProbe : public Behaviour {
 public:
  // Clips call operations by these strings, not by the C++ method names. There is one operation
  // for each kind of argument an event can carry, plus one without.
  static void Describe(TypeBuilder<AnimEventProbe>& t) {
    t.Operation("Plain", &AnimEventProbe::Plain);
    t.Operation("Float", &AnimEventProbe::Float);
    t.Operation("Int", &AnimEventProbe::Int);
    t.Operation("Text", &AnimEventProbe::Text);
    t.Operation("Object", &AnimEventProbe::Object);
    t.Operation("Asset", &AnimEventProbe::Asset);
  }
  void Plain() { gEvents->Add("Plain"); }
  // std::to_string writes six decimals, so 2.5 is recorded as "Float 2.500000".
  void Float(float f) { gEvents->Add("Float " + std::to_string(f)); }
  void Int(int i) { gEvents->Add("Int " + std::to_string(i)); }
  void Text(std::string s) { gEvents->Add("Text " + s); }
  // A null object is recorded as "none", so a failed lookup shows up as a wrong entry in the log
  // instead of a crash.
  void Object(GameObject* o) { gEvents->Add("Object " + (o ? o->name : std::string("none"))); }
  // The parameter is a loaded controller, not a path: the asset named in the clip has to arrive as
  // an object of this type.
  void Asset(std::shared_ptr<AnimatorController> c) {
    gEvents->Add("Asset " + (c ? c->path : std::string("none")));
  }
};
REGISTER_COMPONENT(AnimEventProbe);

// Something with an enabled flag that only the registry knows by name.
class AnimSwitchable : public Component {};
// Makes the class name usable in a clip's "component" field; a name that is not registered is a
// load error, as the "Gizmo" case shows.
REGISTER_COMPONENT(AnimSwitchable);

// Gives every playback test a fresh engine and an empty call log.
class AnimatorPlayback : public ::testing::Test {
 protected:
  // Probes are created without arguments, so they find the log through the global. It must point
  // at this test's log before the first frame runs.
  AnimatorPlayback() : engine(TestEngineOptions(kMedia)) { gEvents = &events; }
  // The log goes away with the fixture, so the pointer is cleared rather than left dangling into
  // the next test.
  ~AnimatorPlayback() override { gEvents = nullptr; }

  // Builds "Hero" with a probe and an Animator playing the given document. No frame runs here, so
  // a test can still add children and renderers before playback starts. The engine owns the object
  // and the returned component.
  Animator* Animated(const json& doc) {
    std::string error;
    auto controller = AnimatorController::FromJson(doc, "animations/test.json", error);
    EXPECT_TRUE(controller) << error;
    object = engine.CreateObject("Hero");
    object->AddComponent<AnimEventProbe>();
    Animator* a = object->AddComponent<Animator>();
    a->controller = controller;
    return a;
  }
  // n frames of dt with nothing held.
  void Frames(int n, float dt = 0.1f) {
    // Advances n * dt seconds of unscaled time: 7 frames at the default step are 0.7 s.
    for (int i = 0; i < n; ++i) engine.Frame(InputFrame{}, dt);
  }

  Engine engine;
  CallLog events;
  // The animated object, set by Animated or by the test itself; null until then.
  GameObject* object = nullptr;
};

// Idle leads to Run, Attack and Look; Run and Attack lead back, and Hurt can be entered from any
// state. "grounded" starts true, so the attack trigger alone is enough unless a test clears it.
// Attack and Hurt return at exit time 1, the end of their clips. Look has no transition of its own
// and therefore stays until Play or a hurt trigger.
const json kLocomotion = {
    {"parameters",
     {{{"name", "speed"}, {"type", "float"}},
      {{"name", "grounded"}, {"type", "bool"}, {"default", true}},
      {{"name", "attack"}, {"type", "trigger"}},
      {{"name", "hurt"}, {"type", "trigger"}},
      {{"name", "dir"}, {"type", "int"}}}},
    {"states",
     {{{"name", "Idle"},
       {"clip", {{"length", 1}, {"loop", true}}},
       {"transitions",
        {{{"to", "Run"}, {"conditions", {{{"parameter", "speed"}, {"mode", "greater"}, {"threshold", 0.1}}}}},
         {{"to", "Attack"},
          {"conditions",
           {{{"parameter", "attack"}, {"mode", "trigger"}}, {{"parameter", "grounded"}, {"mode", "true"}}}}},
         {{"to", "Look"}, {"conditions", {{{"parameter", "dir"}, {"mode", "equals"}, {"threshold", -1}}}}}}}},
      {{"name", "Run"},
       {"clip", {{"length", 1}, {"loop", true}}},
       {"transitions",
        {{{"to", "Idle"},
          {"conditions", {{{"parameter", "speed"}, {"mode", "less"}, {"threshold", 0.1}}}}}}}},
      {{"name", "Attack"},
       {"clip", {{"length", 0.5}}},
       {"transitions", {{{"to", "Idle"}, {"hasExitTime", true}, {"exitTime", 1}}}}},
      {{"name", "Look"}, {"clip", {{"length", 1}}}},
      {{"name", "Hurt"}, {"clip", {{"length", 0.3}}}, {"transitions", {{{"to", "Idle"}, {"exitTime", 1}}}}}}},
    {"anyState", {{{"to", "Hurt"}, {"conditions", {{{"parameter", "hurt"}, {"mode", "trigger"}}}}}}}};

// One long run through the graph; each block starts from the state the previous one left, so the
// order of the blocks matters.
TEST_F(AnimatorPlayback, ConditionsTriggersExitTimesAndAnyState) {
  Animator* a = Animated(kLocomotion);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle");

  // 0.5 is above the 0.1 threshold, and one frame is enough to change state.
  a->SetFloat("speed", 0.5f);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Run");
  a->SetFloat("speed", 0);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle");

  // Both conditions of a transition must hold; a trigger waits until one uses it.
  a->SetBool("grounded", false);
  // The trigger is set while "grounded" is false, so it has to stay pending over both frames.
  a->SetTrigger("attack");
  Frames(2);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_TRUE(a->GetBool("attack"));
  a->SetBool("grounded", true);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Attack");
  EXPECT_FALSE(a->GetBool("attack")) << "the transition uses the trigger up";
  // The count still reads 1 although the trigger itself has been used up and reads false.
  EXPECT_EQ(a->TriggerCount("attack"), 1);

  // Exit time 1 of a 0.5 s clip: back to Idle once the clip has played through.
  Frames(4);
  // Four frames after entering, 0.4 s of the 0.5 s clip have played; the fifth completes it.
  EXPECT_EQ(a->currentStateName(), "Attack");
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle");

  // From any state, but not into itself again while the trigger is set anew.
  a->SetTrigger("hurt");
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Hurt");
  // Set while Hurt is already playing: the state does not re-enter itself and the trigger stays
  // unused.
  a->SetTrigger("hurt");
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Hurt");
  EXPECT_TRUE(a->GetBool("hurt"));
  // Left pending, the trigger would send the animator back into Hurt as soon as it returned to
  // Idle.
  a->ResetTrigger("hurt");

  // A reset trigger is gone.
  a->SetTrigger("attack");
  a->ResetTrigger("attack");
  // With the 0.1 s already spent in Hurt, these 0.3 s outlast its 0.3 s clip. The animator is back
  // in Idle and grounded, where an attack trigger that had survived the reset could be used.
  Frames(3);
  EXPECT_NE(a->currentStateName(), "Attack");

  // Jumps straight to Idle, whatever the state, because only Idle has the transition on "dir".
  a->Play("Idle");
  a->SetInteger("dir", -1);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Look");
  EXPECT_EQ(a->GetInteger("dir"), -1);
}

// In a looping state the exit time is a moment passed once per cycle, not a threshold that stays
// met after the first pass.
TEST_F(AnimatorPlayback, LoopingExitTimeComesRoundEveryCycle) {
  const json doc = {{"parameters", {{{"name", "stop"}, {"type", "bool"}}}},
                    {"states",
                     {{{"name", "Spin"},
                       {"clip", {{"length", 1}, {"loop", true}}},
                       {"transitions",
                        {{{"to", "Done"},
                          {"exitTime", 0.5},
                          {"conditions", {{{"parameter", "stop"}, {"mode", "true"}}}}}}}},
                      {{"name", "Done"}}}}};
  Animator* a = Animated(doc);
  Frames(7);  // past 0.5 of the first cycle with the condition false
  // Set at 0.7 s, after the 0.5 s mark. If having passed the mark once were enough, the state
  // would change on the next frame.
  a->SetBool("stop", true);
  Frames(7);  // 1.4 s: the next chance is at 1.5
  EXPECT_EQ(a->currentStateName(), "Spin");
  // Reaches 1.6 s and so crosses 1.5 s, the exit point of the second cycle, now with the condition
  // true.
  Frames(2);
  EXPECT_EQ(a->currentStateName(), "Done");
}

TEST_F(AnimatorPlayback, EventsCallOperationsWithTheirArgument) {
  // One event for each kind of argument, in time order. The one at 0.0 checks that the start of
  // the clip is not skipped, and "Nobody" is an operation the probe does not offer.
  const json clip = {{"length", 1},
                     {"loop", true},
                     {"events",
                      {{{"time", 0.0}, {"operation", "Plain"}},
                       {{"time", 0.15}, {"operation", "Float"}, {"float", 2.5}},
                       {{"time", 0.25}, {"operation", "Int"}, {"int", 7}},
                       {{"time", 0.35}, {"operation", "Text"}, {"text", "Level2"}},
                       {{"time", 0.45}, {"operation", "Object"}, {"object", "Hand"}},
                       {{"time", 0.55}, {"operation", "Asset"}, {"asset", "animations/door.json"}},
                       {{"time", 0.65}, {"operation", "Nobody"}}}}};
  Animated(ClipState(clip));
  // The object event refers to its argument by name, so this child has to exist before the
  // playhead reaches 0.45 s.
  engine.CreateObject("Hand", object);
  LogCapture log;
  // 19 frames of 0.05 s end at 0.95 s, just short of the loop, so each event has had one chance to
  // fire.
  Frames(19, 0.05f);
  EXPECT_EQ(events.calls, (std::vector<std::string>{"Plain", "Float 2.500000", "Int 7", "Text Level2",
                                                    "Object Hand", "Asset animations/door.json"}));
  // A looping clip fires its events again every cycle; an operation nobody has is logged once.
  Frames(20, 0.05f);
  // 39 frames make 1.95 s: the start has been passed at 0 and 1 s, and the event at 0.25 s again
  // at 1.25 s. One more frame would reach the third cycle.
  EXPECT_EQ(events.Count("Plain"), 2);
  EXPECT_EQ(events.Count("Int 7"), 2);
  // The unknown operation came up at 0.65 s and 1.65 s, yet logs a single line.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("\"Nobody\"")) << (log.Lines().empty() ? "" : log.Lines()[0]);
}

TEST_F(AnimatorPlayback, NonLoopingEventsFireOnceAndSpeedAndTimeScaleDriveThePlayhead) {
  Animator* a = Animated(ClipState({{"length", 1}, {"events", {{{"time", 0.8}, {"operation", "Plain"}}}}}));
  a->speed = 2;
  Frames(4);  // 0.8 s of clip at double speed, event time not yet passed
  EXPECT_EQ(events.Count("Plain"), 0);
  EXPECT_FLOAT_EQ(a->stateTime(), 0.8f);
  // Another 0.2 s of clip time takes the playhead past 0.8 s, and the event fires.
  Frames(1);
  EXPECT_EQ(events.Count("Plain"), 1);
  // The clip does not loop, so running on long after its end must not call the event again.
  Frames(20);
  EXPECT_EQ(events.Count("Plain"), 1);

  // Playing the state that is already current starts it over, which lets its event fire a second
  // time.
  a->Play("A");
  a->speed = 1;
  // With a time scale of 0 frames still run but add no clip time, so the playhead stays at 0.
  Time::SetTimeScale(0);
  Frames(20);
  EXPECT_FLOAT_EQ(a->stateTime(), 0);
  EXPECT_EQ(events.Count("Plain"), 1);
  Time::SetTimeScale(1);
  // 0.9 s at normal speed, just past the event at 0.8 s.
  Frames(9);
  EXPECT_EQ(events.Count("Plain"), 2);
}

// Five rounds of four wrong calls give three lines, one per name: "flying" is misused as a bool
// and as a float but is reported once.
TEST_F(AnimatorPlayback, MissingParametersAreLoggedOncePerName) {
  Animator* a = Animated(kLocomotion);
  LogCapture log;
  for (int i = 0; i < 5; ++i) {
    a->SetBool("flying", true);
    a->SetFloat("flying", 1);
    a->SetTrigger("jump");
    a->SetFloat("grounded", 1);  // exists, but is a bool
    Frames(1);
  }
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.Contains("animations/test.json has no parameter \"flying\""));
  EXPECT_TRUE(log.Contains("has no parameter \"jump\""));
  EXPECT_TRUE(log.Contains("\"grounded\" is a bool, not a float"));
  EXPECT_FALSE(a->GetBool("flying"));
  // The float call of the wrong type left the bool at its default of true.
  EXPECT_TRUE(a->GetBool("grounded"));
}

TEST_F(AnimatorPlayback, ClipsKeySpritesTransformsActiveFlagsAndEnabledFlags) {
  // Covers each kind of track. Paths are relative to the animator's object, and the sprite track,
  // having none, applies to the object itself. "Ghost" matches no child, which must be logged
  // without stopping the other tracks.
  const json clip = {
      {"length", 1},
      {"tracks",
       {{{"property", "sprite"}, {"animation", "sprites/test.json#blink"}},
        {{"path", "Arm/Hand"}, {"property", "position"}, {"keys", {{0, {0, 0}}, {1, {2, 4}}}}},
        {{"path", "Arm"}, {"property", "rotation"}, {"keys", {{0, 0}, {1, 90}}}},
        {{"path", "Arm"}, {"property", "scale"}, {"keys", {{0, {1, 1}}, {1, {3, 3}}}}, {"step", true}},
        {{"path", "Zone"}, {"property", "active"}, {"keys", {{0, false}, {0.5, true}}}},
        {{"path", "Zone"},
         {"property", "enabled"},
         {"component", "AnimSwitchable"},
         {"keys", {{0, true}, {0.7, false}}}},
        {{"path", "Ghost"}, {"property", "rotation"}, {"keys", {{0, 0}}}}}}};
  LogCapture log;
  Animated(ClipState(clip));
  auto* renderer = object->AddComponent<SpriteRenderer>();
  GameObject* arm = engine.CreateObject("Arm", object);
  // Depths other than 0 make it visible if a two-value position key were to overwrite z.
  arm->transform().SetLocalPosition({0, 0, 5});
  GameObject* hand = engine.CreateObject("Hand", arm);
  hand->transform().SetLocalPosition({0, 0, 3});
  GameObject* zone = engine.CreateObject("Zone", object);
  auto* switchable = zone->AddComponent<AnimSwitchable>();

  // At 0.3 of the way, Hand is at (2 * 0.3, 4 * 0.3) = (0.6, 1.2) and Arm at 90 * 0.3 = 27
  // degrees. The stepped scale still holds its first key.
  Frames(3);  // 0.3 s
  EXPECT_EQ(renderer->sprite->name, "b") << "blink shows b from 0.25 s";
  const Vec3 p = hand->transform().localPosition();
  EXPECT_NEAR(p.x, 0.6f, 1e-4);
  EXPECT_NEAR(p.y, 1.2f, 1e-4);
  EXPECT_FLOAT_EQ(p.z, 3) << "keys of [x, y] leave z alone";
  EXPECT_NEAR(arm->transform().localRotation(), 27, 1e-3);
  EXPECT_FLOAT_EQ(arm->transform().localScale().x, 1) << "a stepped track holds its key";
  EXPECT_FALSE(zone->activeSelf());
  // The component's own flag is independent of its object: Zone is inactive here while the flag is
  // still true.
  EXPECT_TRUE(switchable->enabled());

  // Past the key at 0.5 s that activates Zone and the one at 0.7 s that disables the component.
  Frames(5);  // 0.8 s
  EXPECT_TRUE(zone->activeSelf());
  EXPECT_FALSE(switchable->enabled());
  // The missing child is logged once, not on each of the eight frames.
  EXPECT_EQ(log.Count("Animator on \"Hero\": no child \"Ghost\" to animate"), 1);
}

TEST_F(AnimatorPlayback, BlendingMovesNumbersGraduallyAndSwitchesAtTheEnd) {
  // Each clip holds a constant height, 0 in Low and 10 in High, so anything in between can come
  // only from the blend.
  const json doc = {
      {"parameters", {{{"name", "go"}, {"type", "trigger"}}}},
      {"states",
       {{{"name", "Low"},
         {"clip", {{"tracks", {{{"property", "position"}, {"keys", {{0, {0, 0}}}}}}}}},
         {"transitions",
          {{{"to", "High"},
            {"duration", 0.4},
            {"conditions", {{{"parameter", "go"}, {"mode", "trigger"}}}}}}}},
        {{"name", "High"}, {"clip", {{"tracks", {{{"property", "position"}, {"keys", {{0, {0, 10}}}}}}}}}}}}};
  Animator* a = Animated(doc);
  Frames(1);
  a->SetTrigger("go");
  Frames(1);
  EXPECT_TRUE(a->inTransition());
  // During a blend the current state is still the one being left; the name changes when the blend
  // ends.
  EXPECT_EQ(a->currentStateName(), "Low");
  Frames(2);
  const float y = object->transform().localPosition().y;
  // Two frames on, the 0.4 s blend is about halfway. The wide bounds rule out a jump to either end
  // without fixing the exact curve.
  EXPECT_GT(y, 0.5f);
  EXPECT_LT(y, 9.5f);
  Frames(2);
  EXPECT_FALSE(a->inTransition());
  EXPECT_EQ(a->currentStateName(), "High");
  EXPECT_FLOAT_EQ(object->transform().localPosition().y, 10);
}

// A cut-out character switched off holds its animation, also one that joins the object
// after the animator has started.
TEST_F(AnimatorPlayback, ASwitchedOffCutOutHoldsItsAnimation) {
  // The height rises by 10 units a second, so the position shows directly how far the clip has
  // played.
  const json doc = {
      {"states",
       {{{"name", "Rise"},
         {"clip",
          {{"length", 1},
           {"tracks", {{{"property", "position"}, {"keys", {{0, {0, 0}}, {1, {0, 10}}}}}}}}}}}}};
  Animated(doc);
  Frames(2);
  const float risen = object->transform().localPosition().y;
  EXPECT_GT(risen, 0.5f);
  // Added after two frames of playback, so the animator has to notice a renderer that was absent
  // when it started.
  auto* skeleton = object->AddComponent<SkeletonRenderer>();
  skeleton->SetEnabled(false);
  Frames(3);
  EXPECT_FLOAT_EQ(object->transform().localPosition().y, risen);
  skeleton->SetEnabled(true);
  Frames(1);
  // Being higher than before also rules out a restart: one frame from the beginning would give
  // about 1, below the roughly 2 reached earlier.
  EXPECT_GT(object->transform().localPosition().y, risen);
}

TEST_F(AnimatorPlayback, SwitchingOnAgainStartsOverUnlessTheStateIsKept) {
  Animator* a = Animated(kLocomotion);
  a->SetFloat("speed", 1);
  Frames(2);
  ASSERT_EQ(a->currentStateName(), "Run");
  // Switched off and on with no frame between, so the reset comes from the switching itself. It
  // clears the parameters as well as the state.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0);

  a->keepStateOnDisable = true;
  // The reset above put "speed" back to 0, so it must be set again to reach Run.
  a->SetFloat("speed", 1);
  Frames(2);
  // This half switches the component, where the first half switched the whole object.
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_EQ(a->currentStateName(), "Run");
}

// Plays the fixture's door with its sprite, event and child panel together, so the object is put
// together by hand instead of through Animated.
TEST_F(AnimatorPlayback, DoorControllerFromContentOpensOnItsTrigger) {
  std::string error;
  object = engine.CreateObject("Door");
  object->AddComponent<AnimEventProbe>();
  auto* renderer = object->AddComponent<SpriteRenderer>();
  auto* a = object->AddComponent<Animator>();
  a->controller = Assets::Get<AnimatorController>("animations/door.json", error);
  // The clip moves this child by its name, so it is created before the first frame.
  GameObject* panel = engine.CreateObject("Panel", object);
  Frames(2);
  EXPECT_EQ(renderer->sprite->name, "a");
  a->SetTrigger("open");
  // 0.8 s is less than the opening clip's length of 1 s, so the state is still "Opening" while its
  // event has fired and the panel is on its way up.
  Frames(8);
  EXPECT_EQ(a->currentStateName(), "Opening");
  EXPECT_EQ(renderer->sprite->name, "b");
  EXPECT_EQ(events.Count("Text door"), 1);
  EXPECT_GT(panel->transform().localPosition().y, 1);
}

}  // namespace
