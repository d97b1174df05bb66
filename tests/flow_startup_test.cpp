/*
 * Loads fixture scenes and counts objects by name to see which of them outlive a scene change and
 * which remove themselves. Frames run after each load, before the objects are counted.
 */
#include <gtest/gtest.h>

#include "flow/Startup.h"
#include "flow_test_world.h"

namespace {

// Objects already waiting to be destroyed are left out, so a copy on its way out is not counted.
int Count(const Engine& engine, const std::string& name) {
  int n = 0;
  for (auto& o : engine.objects()) n += o->name == name && !o->destroyPending();
  return n;
}

}  // namespace

TEST(Startup, ASurvivorStaysTheOnlyCopyInScenesThatCarryTheMarker) {
  FlowWorld w;
  ASSERT_TRUE(w.engine.LoadSceneNow("KeeperFirst"));
  w.Frames(1);
  GameObject* survivor = w.engine.Find("Keeper");
  ASSERT_NE(survivor, nullptr);
  EXPECT_TRUE(survivor->survivesLoads());

  // KeeperLater comes twice, with Other between; comparing pointers shows the original stayed, not
  // a replacement.
  for (const char* next : {"KeeperLater", "Other", "KeeperLater"}) {
    SCOPED_TRACE(next);
    w.engine.LoadScene(next);
    w.Frames(2);
    EXPECT_EQ(w.engine.sceneName(), next);
    EXPECT_EQ(Count(w.engine, "Keeper"), 1);
    EXPECT_EQ(w.engine.Find("Keeper"), survivor);
  }
}

TEST(Startup, AMarkedCopyStepsAsideWhereTheMarkerIsAlreadyThere) {
  FlowWorld w;
  ASSERT_TRUE(w.engine.LoadSceneNow("KeeperLater"));
  w.Frames(2);
  EXPECT_EQ(Count(w.engine, "Keeper"), 0) << "marked to survive, and destroyed all the same";
  EXPECT_NE(w.engine.Find("Startup"), nullptr) << "the marker itself carries no guard";
}

TEST(Startup, AGuardNamedAndTaggedStartupRemovesItselfEvenWhenAlone) {
  FlowWorld w;
  ASSERT_TRUE(w.engine.LoadSceneNow("SelfGuard"));
  w.Frames(2);
  EXPECT_EQ(Count(w.engine, "Startup"), 0) << "it finds itself";
}
