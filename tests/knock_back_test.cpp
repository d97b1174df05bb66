#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/EnemyBase.h"
#include "engine/physics/PolygonCollider2D.h"
#include "player_test_world.h"

namespace {

// Flat ground along y = 0 and, from x = rampAt, a ramp climbing `rise` over 6 units up
// to a plateau.
struct Hillside : HeroWorld {
  float rampAt, rise;

  Hillside(float at, float height) : rampAt(at), rise(height) {
    Ground({0, -0.5f}, {80, 1});
    GameObject* ramp = engine.CreateObject("Ramp");
    ramp->SetActive(false);
    ramp->SetLayer(kGroundLayer);
    ramp->transform().SetPosition({rampAt, 0});
    ramp->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {6, 0}, {6, rise}};
    ramp->SetActive(true);
    Ground({rampAt + 16, rise / 2}, {20, rise}, "Plateau");
  }
  float Surface(float x) const { return std::clamp((x - rampAt) / 6, 0.0f, 1.0f) * rise; }

  // The most the body's feet rise above the ground beneath them in the 3 s after a hit.
  float HighestAboveGround(GameObject& body, float feetBelowCentre = 0) {
    float highest = 0;
    for (int i = 0; i < 150; ++i) {
      Frames(1);
      const Vec3 p = body.transform().position();
      highest = std::max(highest, p.y - feetBelowCentre - Surface(p.x));
    }
    return highest;
  }
};

struct Slope {
  const char* what;
  float rampAt;  // relative to where the body stands
  float rise;
};
const Slope kSlopes[] = {{"a gentle slope just ahead", 1, 3},
                         {"a steep slope just ahead", 1, 6},
                         {"standing on a gentle slope", -3, 3},
                         {"standing on a steep slope", -3, 6}};

}  // namespace

// A hit throws the hero as high on a hillside as on flat ground: the push of the
// knock-back is stopped by the slope, not turned into a launch.
TEST(KnockBack, AHitHeroRisesNoHigherBesideOrOnASlopeThanOnFlatGround) {
  Hillside flat(100, 3);
  flat.PlayingHero({0, 0.05f});
  flat.hero->Hit(1, 1);
  const float onFlat = flat.HighestAboveGround(*flat.hero->gameObject());
  EXPECT_GT(onFlat, 2) << "the hit still throws the hero";
  EXPECT_GT(flat.hero->transform().position().x, 6) << "and pushes it away";

  for (const Slope& s : kSlopes) {
    SCOPED_TRACE(s.what);
    Hillside w(s.rampAt, s.rise);
    w.PlayingHero({0, w.Surface(0) + 0.05f});
    w.hero->Hit(1, 1);
    EXPECT_LT(w.HighestAboveGround(*w.hero->gameObject()), onFlat + 0.5f);
  }
}

// How high a walker from this template rises above the ground when punched away from
// the hero, standing at x = 0 beside or on the ramp.
float PunchedWalkerRise(const char* walker, float rampAt, float rise) {
  Hillside w(rampAt, rise);
  w.PlayingHero({-3, 0.05f});
  GameObject* body = w.Instantiate(walker, {0, w.Surface(0) + 0.8f});
  w.Frames(20);  // settled on the ground
  const Vec3 settled = body->transform().position();
  w.manager->StartRoutine(body->GetComponent<EnemyBase>()->Hit(1, 0));
  return w.HighestAboveGround(*body, settled.y - w.Surface(settled.x));
}

TEST(KnockBack, APunchedWalkerRisesNoHigherBesideOrOnASlopeThanOnFlatGround) {
  for (const char* walker : {"templates/Zombie.json", "templates/Bug.json"}) {
    SCOPED_TRACE(walker);
    const float onFlat = PunchedWalkerRise(walker, 100, 3);
    EXPECT_GT(onFlat, 2);
    for (const Slope& s : kSlopes) {
      SCOPED_TRACE(s.what);
      EXPECT_LT(PunchedWalkerRise(walker, s.rampAt, s.rise), onFlat + 0.5f);
    }
  }
}

// A walker that comes down on the hero's head steps off it: it neither rides him nor
// keeps him from jumping.
TEST(KnockBack, AWalkerLandingOnTheHerosHeadStepsOffAndTheHeroCanJump) {
  for (const char* walker : {"templates/Zombie.json", "templates/Bug.json"}) {
    for (float offset : {-0.3f, 0.0f, 0.3f}) {
      SCOPED_TRACE(std::string(walker) + " at " + std::to_string(offset));
      Hillside w(100, 3);
      w.PlayingHero({0, 0.05f});
      GameObject* body = w.Instantiate(walker, {offset, 2.5f});
      w.Frames(15);
      ASSERT_GT(body->transform().position().y, 1.5f) << "it came down on the hero";
      w.Frames(50);
      const Vec3 at = body->transform().position();
      EXPECT_TRUE(at.y < 1.5f || std::abs(at.x) > 1) << "off his head within a second";
      w.Hold("Jump=1", 1);
      w.Frames(15);
      EXPECT_GT(w.hero->transform().position().y, 1) << "and he jumps";
    }
  }
}
