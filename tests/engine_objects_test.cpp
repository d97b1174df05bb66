/*
 * Exercises the engine's object model: life-cycle callbacks and their order, deferred destruction,
 * activation, searches, transforms, templates, operations called by name and seeded random
 * numbers. Probe behaviours record what the engine calls, and the tests compare that record with
 * an exact sequence after stepping Frame by hand. The Objects fixture owns both the log and the
 * engine and shares the log through a global pointer, which the probes reach from inside their
 * callbacks. Tests outside the fixture build their own engine and leave the log unused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine_test_world.h"

namespace {

// Points at the running fixture's log and is null at other times, when LifeProbe records nothing.
CallLog* gCalls = nullptr;

// Records every callback as "<object>:<callback>".
class LifeProbe : public Behaviour {
 public:
  void OnCreate() override { Add("Create"); }
  void OnEnable() override { Add("Enable"); }
  void OnDisable() override { Add("Disable"); }
  void OnTick() override { Add("Tick"); }
  void OnPhysicsStep() override { Add("Step"); }
  void OnDestroyed() override { Add("Destroyed"); }

 private:
  void Add(const char* what) {
    // The check matters at the end of a test: the pointer is cleared before the engine is torn
    // down, so callbacks fired by that teardown must find null and not a log.
    if (gCalls) gCalls->Add(gameObject()->name + ":" + what);
  }
};

// Destroys `victim` when it is destroyed itself: destruction caused by destruction.
class ChainDestroyer : public Behaviour {
 public:
  Ref<GameObject> victim;
  void OnDestroyed() override { Engine::Get().Destroy(victim.get()); }
};

// Offers one operation for each kind of argument and keeps what arrived, so a test can see the
// value after any conversion. Operations without an argument raise pokes instead.
class OperationProbe : public Behaviour {
 public:
  float lastFloat = 0;
  int lastInt = 0;
  std::string lastText;
  Ref<GameObject> lastObject;
  int pokes = 0;

  // The strings given here are the names by which SendMessage and CallOperation find the methods.
  static void Describe(TypeBuilder<OperationProbe>& t) {
    t.Operation("Poke", &OperationProbe::Poke);
    t.Operation("TakeFloat", &OperationProbe::TakeFloat);
    t.Operation("TakeInt", &OperationProbe::TakeInt);
    t.Operation("TakeText", &OperationProbe::TakeText);
    t.Operation("TakeObject", &OperationProbe::TakeObject);
    t.Operation("Count", &OperationProbe::Count);
  }
  void Poke() { ++pokes; }
  void TakeFloat(float v) { lastFloat = v; }
  void TakeInt(int v) { lastInt = v; }
  void TakeText(const std::string& v) { lastText = v; }
  void TakeObject(GameObject* v) { lastObject = v; }
  // Never finishes by itself: each pass adds one to pokes and waits a frame, so pokes shows how
  // many passes ran before it was stopped.
  Routine Count() {
    for (;;) {
      ++pokes;
      co_await NextFrame{};
    }
  }
};

// The other behaviours here are added by type alone and are not registered.
REGISTER_COMPONENT(LifeProbe);
REGISTER_COMPONENT(OperationProbe);

struct Objects : ::testing::Test {
  // Declared before the engine, so it is destroyed after it and outlives the objects that write to
  // it.
  CallLog calls;
  Engine engine{TestEngineOptions()};
  void SetUp() override { gCalls = &calls; }
  void TearDown() override { gCalls = nullptr; }
  GameObject* Probe(const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    o->AddComponent<LifeProbe>();
    return o;
  }
};

TEST_F(Objects, CreationComesBeforeTheFirstTickAndStep) {
  Probe("a");
  engine.Frame(0.02f);
  // Within a frame the tick comes before the physics step, and creation precedes both.
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"a:Enable", "a:Create", "a:Tick", "a:Step"}));
}

TEST_F(Objects, DestructionWaitsForTheEndOfTheFrameThenHandlesReadNone) {
  GameObject* a = Probe("a");
  // Handles to the object and to its component must both go empty, though only the object is
  // destroyed by name.
  Ref<GameObject> handle(a);
  Ref<LifeProbe> probe(a->GetComponent<LifeProbe>());
  engine.Frame(0.02f);
  // This only marks the object; the removal happens at the end of the next Frame.
  engine.Destroy(a);
  EXPECT_TRUE(handle) << "destruction is deferred";
  EXPECT_EQ(engine.Find("a"), nullptr) << "an object being destroyed is not found";
  calls.calls.clear();
  engine.Frame(0.02f);
  // A marked object still gets a whole frame of tick and step, then is switched off and destroyed,
  // in that order.
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"a:Tick", "a:Step", "a:Disable", "a:Destroyed"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(probe);
  EXPECT_EQ(handle.get(), nullptr);
  engine.Frame(0.02f);
  // The log was cleared before the last two frames, so the single tick belongs to the first of
  // them.
  EXPECT_EQ(calls.Count("a:Tick"), 1);
}

TEST_F(Objects, DestroyingAParentTakesItsChildrenAndWhatTheirCallbacksDestroy) {
  GameObject* parent = Probe("parent");
  Probe("child", parent);
  GameObject* other = Probe("other");
  // other is no relation of parent, so only the callback of ChainDestroyer can bring it down.
  parent->AddComponent<ChainDestroyer>()->victim = other;
  engine.Frame(0.02f);
  engine.Destroy(parent);
  engine.Frame(0.02f);
  EXPECT_TRUE(engine.objects().empty()) << "the chained destruction also happens this frame";
  // The child goes with its parent and is told once.
  EXPECT_EQ(calls.Count("child:Destroyed"), 1);
  EXPECT_EQ(calls.Count("other:Destroyed"), 1);
  calls.calls.clear();
  engine.Frame(0.02f);
  EXPECT_TRUE(calls.calls.empty());
}

TEST_F(Objects, DestroyingOneComponentLeavesTheObject) {
  GameObject* a = Probe("a");
  engine.Frame(0.02f);
  // A component's destruction is deferred too: it takes a frame before the lookup below returns
  // null.
  engine.Destroy(a->GetComponent<LifeProbe>());
  engine.Frame(0.02f);
  EXPECT_EQ(calls.Count("a:Destroyed"), 1);
  EXPECT_EQ(a->GetComponent<LifeProbe>(), nullptr);
  EXPECT_EQ(engine.Find("a"), a);
}

TEST_F(Objects, AnObjectMadeDuringATickIsCreatedBeforeItsFirstStepAndTicksNextFrame) {
  struct Maker : Behaviour {
    bool made = false;
    void OnTick() override {
      // Without this flag a new object would appear every frame and disturb the log.
      if (made) return;
      made = true;
      Engine::Get().CreateObject("late")->AddComponent<LifeProbe>();
    }
  };
  engine.CreateObject("maker")->AddComponent<Maker>();
  engine.Frame(0.02f);
  // The new object misses the tick that made it, yet is created in time for the physics step of
  // the same frame.
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"late:Enable", "late:Create", "late:Step"}));
  engine.Frame(0.02f);
  EXPECT_EQ(calls.Count("late:Tick"), 1);
}

TEST_F(Objects, InactiveObjectsAreSkippedAndCreatedOnlyOnceActive) {
  GameObject* parent = engine.CreateObject("parent");
  parent->SetActive(false);
  GameObject* child = Probe("child", parent);
  engine.Frame(0.02f);
  // Not even Enable is recorded, since the parent was off when the probe was added.
  EXPECT_TRUE(calls.calls.empty());
  // The child's own switch stays on; only the combined state with its parent is off.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  engine.Frame(0.02f);
  EXPECT_EQ(calls.calls,
            (std::vector<std::string>{"child:Enable", "child:Create", "child:Tick", "child:Step"}));
  calls.calls.clear();
  child->GetComponent<LifeProbe>()->SetEnabled(false);
  engine.Frame(0.02f);
  // A disabled component hears of the switch and then gets neither tick nor step, although its
  // object is still active.
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"child:Disable"}));
}

TEST_F(Objects, ReParentingUnderAnInactiveObjectSwitchesComponentsOff) {
  GameObject* hidden = engine.CreateObject("hidden");
  hidden->SetActive(false);
  GameObject* a = Probe("a");
  engine.Frame(0.02f);
  calls.calls.clear();
  a->transform().SetParent(&hidden->transform());
  // The callback comes from SetParent itself; no frame runs between the move and this check.
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"a:Disable"}));
  a->transform().SetParent(nullptr);
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"a:Disable", "a:Enable"}));
}

TEST_F(Objects, FindReturnsTheFirstActiveLiveMatch) {
  // The inactive object is made first, so a search that went by order alone would return it.
  GameObject* off = engine.CreateObject("hero");
  off->tag = "Player";
  off->SetActive(false);
  GameObject* on = Probe("hero");
  on->tag = "Player";
  EXPECT_EQ(engine.Find("hero"), on);
  EXPECT_EQ(engine.FindWithTag("Player"), on);
  EXPECT_EQ(engine.FindObjectOfType<LifeProbe>(), on->GetComponent<LifeProbe>());
  EXPECT_EQ(engine.Find("nobody"), nullptr);
  engine.Destroy(on);
  // The marked object drops out of searches at once, and the inactive one does not take its place.
  EXPECT_EQ(engine.Find("hero"), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<LifeProbe>(), nullptr);
}

// A search that found nothing is remembered; every way a match can appear ends that.
TEST_F(Objects, ASearchByTypeFindsWhatAppearsAfterAMiss) {
  GameObject* hidden = engine.CreateObject("hidden");
  hidden->SetActive(false);
  // The probe exists from the start but sits under an inactive parent, so the search must not
  // return it.
  GameObject* under = Probe("under", hidden);
  GameObject* plain = engine.CreateObject("plain");
  auto miss = [&] { return engine.FindObjectOfType<LifeProbe>() == nullptr; };
  // Each miss asserted in this test matters: it puts the search in the remembered state that the
  // next change has to end.
  ASSERT_TRUE(miss());
  hidden->SetActive(true);
  EXPECT_EQ(engine.FindObjectOfType<LifeProbe>(), under->GetComponent<LifeProbe>()) << "switched on";
  hidden->SetActive(false);
  ASSERT_TRUE(miss());
  under->transform().SetParent(nullptr);
  EXPECT_EQ(engine.FindObjectOfType<LifeProbe>(), under->GetComponent<LifeProbe>()) << "moved out";
  // Destroying the only match brings the miss back without waiting for a frame.
  engine.Destroy(under);
  ASSERT_TRUE(miss());
  plain->AddComponent<LifeProbe>();
  EXPECT_EQ(engine.FindObjectOfType<LifeProbe>(), plain->GetComponent<LifeProbe>()) << "component added";
  engine.Destroy(plain);
  ASSERT_TRUE(miss());
  std::vector<std::unique_ptr<GameObject>> built;
  built.push_back(std::make_unique<GameObject>("built"));
  // At this point the component belongs to an object outside the engine, so adding it must not
  // produce a match; only Adopt may.
  auto* fresh = built.back()->AddComponent<LifeProbe>();  // before the world knows the object
  ASSERT_TRUE(miss());
  engine.Adopt(std::move(built));
  EXPECT_EQ(engine.FindObjectOfType<LifeProbe>(), fresh) << "adopted";
}

// The active state below an object follows every switch and move above it, and the
// callbacks of a switch already see the new state everywhere below.
TEST_F(Objects, ActiveInHierarchyFollowsSwitchesAndMovesAbove) {
  struct Watcher : Behaviour {
    Ref<GameObject> other;
    std::vector<bool> seen;
    // Notes how the other object looked at the very moment this one was switched on; an unset
    // handle counts as inactive.
    void OnEnable() override { seen.push_back(other && other->activeInHierarchy()); }
  };
  GameObject* root = engine.CreateObject("root");
  GameObject* mid = engine.CreateObject("mid", root);
  GameObject* a = engine.CreateObject("a", mid);
  GameObject* b = engine.CreateObject("b", mid);
  // The watcher sits on a, which was made before b. If objects were switched and told one at a
  // time, a would hear while b still read as off.
  auto* watcher = a->AddComponent<Watcher>();
  watcher->other = b;
  root->SetActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  root->SetActive(true);
  EXPECT_EQ(watcher->seen.back(), true) << "b was switched on before a heard of it";
  GameObject* off = engine.CreateObject("off");
  off->SetActive(false);
  // Moving mid takes a and b along, and both read as inactive although nobody touched their own
  // switches.
  mid->transform().SetParent(&off->transform());
  EXPECT_FALSE(a->activeInHierarchy());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(mid->activeSelf());
  // b leaves the chain, so the later switch of off matters only to a.
  b->transform().SetParent(nullptr);
  EXPECT_TRUE(b->activeInHierarchy());
  off->SetActive(true);
  EXPECT_TRUE(a->activeInHierarchy());
}

TEST_F(Objects, ComponentsAreFoundOnParentsAndChildren) {
  GameObject* root = engine.CreateObject("root");
  auto* rootOps = root->AddComponent<OperationProbe>();
  GameObject* mid = engine.CreateObject("mid", root);
  GameObject* leaf = Probe("leaf", mid);
  // The search climbs past mid, which has no such component, up to the root.
  EXPECT_EQ(leaf->GetComponentInParent<OperationProbe>(), rootOps);
  EXPECT_EQ(root->GetComponentInChildren<LifeProbe>(), leaf->GetComponent<LifeProbe>());
  mid->SetActive(false);
  // Inactive children are skipped unless the argument true asks for them.
  EXPECT_EQ(root->GetComponentInChildren<LifeProbe>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<LifeProbe>(true), leaf->GetComponent<LifeProbe>());
  EXPECT_EQ(root->transform().GetChild(0), &mid->transform());
  // An index past the last child gives null.
  EXPECT_EQ(root->transform().GetChild(1), nullptr);
}

TEST(Transforms, WorldValuesFollowTheParentChain) {
  Engine engine(TestEngineOptions());
  GameObject* parent = engine.CreateObject("parent");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation(90);
  parent->transform().SetLocalScale({2, 2, 1});
  GameObject* child = engine.CreateObject("child", parent);
  child->transform().SetLocalPosition({1, 0, 0});
  // The local point (1, 0) is stretched to (2, 0), turned by 90 degrees to (0, 2), then moved by
  // (10, 0) to (10, 2).
  const Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_FLOAT_EQ(child->transform().rotation(), 90);
  EXPECT_FLOAT_EQ(child->transform().lossyScale().x, 2);
  // The way back undoes those steps in reverse: the offset (0, -4) turns back to (-4, 0) and
  // halves to (-2, 0).
  child->transform().SetPosition({10, -4, 0});
  EXPECT_NEAR(child->transform().localPosition().x, -2, 1e-5);
  EXPECT_NEAR(child->transform().localPosition().y, 0, 1e-5);
}

TEST(Transforms, KeptWorldValuesFollowEveryChangeAbove) {
  Engine engine(TestEngineOptions());
  GameObject* top = engine.CreateObject("top");
  GameObject* mid = engine.CreateObject("mid", top);
  GameObject* leaf = engine.CreateObject("leaf", mid);
  leaf->transform().SetLocalPosition({1, 0, 0});
  Transform& t = leaf->transform();
  EXPECT_NEAR(t.position().x, 1, 1e-6);  // kept from here on
  // The version tells whether a kept value is stale: it rises when something above changes and
  // stays put on a read.
  const uint32_t kept = t.version();
  EXPECT_NEAR(t.position().x, 1, 1e-6);
  EXPECT_EQ(t.version(), kept) << "reading changes nothing";

  top->transform().SetLocalPosition({10, 0, 2});
  EXPECT_GT(t.version(), kept) << "a move two levels up reaches the leaf";
  EXPECT_NEAR(t.position().x, 11, 1e-5);
  EXPECT_FLOAT_EQ(t.position().z, 2);
  mid->transform().SetLocalScale({3, 1, 1});
  // The leaf's local 1 is stretched to 3 by mid, then added to top's 10.
  EXPECT_NEAR(t.position().x, 13, 1e-5);
  EXPECT_FLOAT_EQ(t.lossyScale().x, 3);
  top->transform().Rotate(90);
  // The turn carries the leaf's offset from (3, 0) to (0, 3) about top, which stays at (10, 0).
  EXPECT_NEAR(t.position().x, 10, 1e-5);
  EXPECT_NEAR(t.position().y, 3, 1e-5);
  EXPECT_FLOAT_EQ(t.rotation(), 90);
  // The leaf's own world position maps to its local origin, so the inverse follows the same
  // changes.
  EXPECT_NEAR(t.InverseTransformPoint({10, 3}).x, 0, 1e-5);

  // Leaving the chain keeps the pose; the old chain moving no longer drags the leaf.
  t.SetParent(nullptr);
  EXPECT_NEAR(t.position().x, 10, 1e-4);
  EXPECT_NEAR(t.position().y, 3, 1e-4);
  top->transform().SetLocalPosition({-50, 0, 0});
  EXPECT_NEAR(t.position().x, 10, 1e-4);
  // With false the local values are kept and the pose changes. Local (10, 3) is stretched to (30,
  // 3), turned to (-3, 30) and moved by -50 to (-53, 30).
  t.SetParent(&mid->transform(), false);
  EXPECT_NEAR(t.position().x, -53, 1e-4) << "its local values under the moved, turned and stretched chain";
  EXPECT_NEAR(t.position().y, 30, 1e-4);
}

TEST(Transforms, ReParentingKeepsTheWorldPoseAndRefusesCycles) {
  Engine engine(TestEngineOptions());
  GameObject* a = engine.CreateObject("a");
  a->transform().SetLocalPosition({3, 4, 0});
  a->transform().SetLocalRotation(30);
  GameObject* b = engine.CreateObject("b");
  b->transform().SetLocalPosition({-1, 2, 0});
  b->transform().SetLocalRotation(45);
  b->transform().SetLocalScale({0.5f, 0.5f, 1});
  a->transform().SetParent(&b->transform());
  EXPECT_NEAR(a->transform().position().x, 3, 1e-4);
  EXPECT_NEAR(a->transform().position().y, 4, 1e-4);
  EXPECT_NEAR(a->transform().rotation(), 30, 1e-4);
  // b halves its children, so a's local scale has to double for the world scale to remain 1.
  EXPECT_NEAR(a->transform().lossyScale().x, 1, 1e-5);
  // a already hangs under b, so this would close a loop; the call is refused and b stays at the
  // top level.
  b->transform().SetParent(&a->transform());
  EXPECT_EQ(b->transform().parent(), nullptr) << "a parent never goes below its own child";
  GameObject* c = engine.CreateObject("c");
  c->transform().SetParent(&b->transform(), false);
  // a was added first and c second, so c is found at index 1.
  EXPECT_EQ(b->transform().childCount(), 2u);
  EXPECT_EQ(b->transform().GetChild(1), &c->transform()) << "children keep the order they were added in";
}

TEST(Templates, CopiesArePlacedAtTheTopLevelOrUnderAParent) {
  Engine engine(TestEngineOptions());
  auto spark = Template::FromJson(
      {{"name", "Spark"}, {"children", {{{"name", "Glow"}, {"position", {1, 0}}}}}}, "templates/Spark.json");
  GameObject* top = engine.Instantiate(spark, {5, 6, 0}, 90);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->name, "Spark");
  EXPECT_EQ(top->transform().parent(), nullptr);
  // Glow lies one unit along the copy's x axis, which the 90 degrees turn upwards: (5, 6) becomes
  // (5, 7).
  const Vec3 glow = top->transform().GetChild(0)->position();
  EXPECT_NEAR(glow.x, 5, 1e-5);
  EXPECT_NEAR(glow.y, 7, 1e-5);

  GameObject* holder = engine.CreateObject("holder");
  holder->transform().SetLocalPosition({100, 0, 0});
  holder->transform().SetLocalScale({2, 2, 1});
  GameObject* under = engine.Instantiate(spark, {101, 1, 0}, 0, holder);
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->parent(), holder);
  EXPECT_NEAR(under->transform().position().x, 101, 1e-5) << "the position given is in world space";
  // World 101 is 1 away from the holder at 100, and the holder's scale of 2 makes that 0.5
  // locally.
  EXPECT_NEAR(under->transform().localPosition().x, 0.5f, 1e-5);
  EXPECT_EQ(engine.Instantiate(nullptr, {}, 0), nullptr) << "a missing template makes nothing";
}

TEST(Operations, AreCalledByNameWithTheirOneArgument) {
  Engine engine(TestEngineOptions());
  GameObject* target = engine.CreateObject("target");
  auto* ops = target->AddComponent<OperationProbe>();
  GameObject* other = engine.CreateObject("other");
  EXPECT_TRUE(target->SendMessage("Poke"));
  EXPECT_TRUE(target->SendMessage("TakeFloat", 2.5f));
  EXPECT_TRUE(target->SendMessage("TakeInt", 7));
  EXPECT_TRUE(target->SendMessage("TakeText", "hello"));
  EXPECT_TRUE(target->SendMessage("TakeObject", other));
  EXPECT_TRUE(ops->CallOperation("TakeFloat", 3));  // an int where a float is asked converts
  // An unknown name is reported by the return value and calls nothing.
  EXPECT_FALSE(target->SendMessage("NoSuchOperation"));
  EXPECT_EQ(ops->pokes, 1);
  // The later call with 3 has replaced the 2.5 sent first.
  EXPECT_FLOAT_EQ(ops->lastFloat, 3);
  EXPECT_EQ(ops->lastInt, 7);
  EXPECT_EQ(ops->lastText, "hello");
  EXPECT_EQ(ops->lastObject.get(), other);
}

TEST(Operations, ARoutineOperationRunsUnderItsNameAndStopsByIt) {
  Engine engine(TestEngineOptions());
  auto* ops = engine.CreateObject("target")->AddComponent<OperationProbe>();
  // Run one frame first, so that the component is already created when the routine starts.
  engine.Frame(0.02f);
  ASSERT_TRUE(ops->CallOperation("Count"));
  EXPECT_EQ(ops->pokes, 1) << "a routine runs at once up to its first wait";
  engine.Frame(0.02f);
  EXPECT_EQ(ops->pokes, 2);
  // The routine is known by its operation's name, so no handle has to be kept to stop it.
  ops->StopRoutine("Count");
  engine.Frame(0.02f);
  EXPECT_EQ(ops->pokes, 2);
}

TEST(Random, OneSeedGivesOneSequenceInsideTheRanges) {
  // Each number joins a float draw with ten times a whole draw of 0, 1 or 2, so a difference in
  // either kind changes the sequence.
  auto draw = [](uint32_t seed) {
    Random::Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 200; ++i)
      out.push_back(Random::Range(-1.0f, 1.0f) + 10.0f * static_cast<float>(Random::Range(0, 3)));
    return out;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
  // A fixed seed makes the 2000 draws below the same on every run.
  Random::Seed(3);
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    const int n = Random::Range(2, 5);
    ASSERT_GE(n, 2);
    ASSERT_LT(n, 5);
    // The whole-number range leaves out its end, so 4 is the largest result of (2, 5) and has to
    // turn up. The float range may reach its end, which is why that check allows equality.
    sawTop = sawTop || n == 4;
    const float f = Random::Range(0.5f, 0.75f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 0.75f);
  }
  EXPECT_TRUE(sawTop);
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its start";
}

}  // namespace
