/*
 * Checks what a spawner makes: which templates it copies and how often, where the copies appear
 * and how the bouncing ones are thrown. Copies are either built on the spot or taken from those
 * set aside by ReserveCopies, and both ways must give the same result. The tests fill in a
 * spawner's templates and amount first, then reserve if they want to, then spawn. The copies are
 * found again by name or by their place in the engine's object list.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "loot_test_world.h"

namespace {

// Joins the names from index `from` on; as new objects go to the end of the list, a size taken
// before a spawn picks out just the copies.
std::string Names(const std::vector<std::unique_ptr<GameObject>>& objects, size_t from) {
  std::string out;
  for (size_t i = from; i < objects.size(); ++i) out += (out.empty() ? "" : " ") + objects[i]->name;
  return out;
}

TEST(LootSpawner, AmountDecidesWhichCopiesAreMade) {
  struct Case {
    float amount;
    std::vector<std::string> templates;
    const char* made;
  };
  // Amount 0 makes one copy of each template. A positive amount copies only the first template,
  // rounded up: 0.2 gives one copy and 2.5 gives three. A negative amount or an empty list makes
  // nothing.
  const Case cases[] = {
      {0, {"A", "B", "C"}, "A B C"},
      {1, {"A", "B", "C"}, "A"},
      {0.2f, {"A", "B"}, "A"},
      {2.5f, {"A", "B"}, "A A A"},
      {3, {"B", "A"}, "B B B"},
      {-1, {"A", "B"}, ""},
      {2, {}, ""},
      {0, {}, ""},
  };
  // Copies set aside beforehand are exactly the ones taken: none is left over.
  for (bool reserved : {false, true})
    for (const Case& c : cases) {
      LootWorld w;
      Instantiator* spawner = w.Spawner({0, 0}, c.templates, c.amount);
      if (reserved) w.engine.ReserveCopies();
      const size_t before = w.engine.objects().size();
      spawner->InstantiateObjects();
      EXPECT_EQ(Names(w.engine.objects(), before), c.made)
          << "amount " << c.amount << " reserved " << reserved;
      EXPECT_EQ(w.engine.copies().WaitingObjects(), 0u) << "amount " << c.amount;
    }
}

// A copy set aside while the world loads plays exactly as one built when the loot flies:
// the same throws, bounces and resting places, frame by frame; a spawn beyond what was
// set aside is built on the spot.
TEST(LootSpawner, CopiesSetAsidePlayLikeCopiesBuiltOnTheSpot) {
  auto play = [](bool reserved) {
    LootWorld w;
    w.Floor();
    // Its left face is at x = 1.5, near enough for gems to be thrown against it, so sideways
    // bounces are compared as well.
    w.Block("Wall", {2, 2}, {1, 4}, 8);
    Instantiator* spawner = w.Spawner({0, 1}, {"Gem"}, 3);
    if (reserved) {
      w.engine.ReserveCopies();
      EXPECT_EQ(w.engine.copies().Waiting(*spawner->objects.front()), 3u);
      EXPECT_TRUE(w.Named("Gem").empty()) << "copies wait outside the world";
    }
    spawner->InstantiateObjects();
    // Only three copies were set aside, so this second call has to build its own three, which
    // makes six gems.
    spawner->InstantiateObjects();
    std::vector<Vec3> path;
    for (int frame = 0; frame < 150; ++frame) {
      w.Frames(1);
      // Positions are added frame by frame and gem by gem, so an equal index means the same gem at
      // the same moment in both runs, provided the gems also come in the same order.
      for (GameObject* gem : w.Named("Gem")) path.push_back(gem->transform().position());
    }
    EXPECT_EQ(w.Named("Gem").size(), 6u);
    return path;
  };
  const auto built = play(false), taken = play(true);
  ASSERT_EQ(built.size(), taken.size());
  for (size_t i = 0; i < built.size(); ++i) {
    // Compared for equality, not nearness: both runs must draw the same throws and take the same
    // steps, and a small difference would grow with each bounce.
    ASSERT_EQ(built[i].x, taken[i].x) << "sample " << i;
    ASSERT_EQ(built[i].y, taken[i].y) << "sample " << i;
  }
}

TEST(LootSpawner, CopiesAppearUnrotatedAtTheSpawnersPlaceAtTheTopLevel) {
  LootWorld w;
  GameObject* enemy = w.engine.CreateObject("Enemy");
  enemy->transform().SetPosition(Vec3{3, 2});
  enemy->transform().SetRotation(40);
  Instantiator* spawner = w.Spawner({0, 0}, {"A", "B"}, 0);
  // Under a parent that is moved and turned by 40 degrees, the spawner's place in the world
  // differs from its local one and its rotation is not 0, so a copy that took over the wrong one
  // would show.
  spawner->transform().SetParent(&enemy->transform(), false);
  spawner->transform().SetLocalPosition({1, 0, 0});
  const Vec3 at = spawner->transform().position();

  spawner->InstantiateObjects();
  for (const char* name : {"A", "B"}) {
    ASSERT_EQ(w.Named(name).size(), 1u) << name;
    GameObject* copy = w.Named(name).front();
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_NEAR(Vec3::Distance(copy->transform().position(), at), 0, 1e-5f);
    EXPECT_FLOAT_EQ(copy->transform().rotation(), 0);
  }
}

TEST(LootSpawner, OnlyBouncingCopiesAreThrownAndTheirZoneStartsClosed) {
  LootWorld w;
  w.Floor();
  Instantiator* spawner = w.Spawner({0, 1}, {"Gem", "A"}, 0);
  spawner->InstantiateObjects();
  ASSERT_EQ(w.Named("Gem").size(), 1u);
  ASSERT_EQ(w.Named("A").size(), 1u);
  auto* bouncer = w.Named("Gem").front()->GetComponent<Bouncer>();
  EXPECT_TRUE(bouncer->launchOnStart) << "set before the copy's creation step";

  w.Frames(2);
  EXPECT_FALSE(bouncer->collectableTrigger->enabled());
  EXPECT_EQ(bouncer->rb->bodyType, Rigidbody2D::BodyType::Dynamic);
  const Vec2 v = bouncer->rb->velocity();
  // 300 x [1, 1.5] over one 0.02 s step on a body of mass 1, less a little gravity.
  EXPECT_GT(v.y, 5.0f);
  EXPECT_LT(v.y, 9.0f);
  EXPECT_LE(std::abs(v.x), 6.0f);
  w.Frames(10);
  EXPECT_GT(bouncer->transform().position().y, 1.5f) << "flies up";
}

}  // namespace
