/*
 * Checks how the surface under a character picks its step sound. Floor lays boxes side by side,
 * with or without a Stepper, and the tests walk a hero or an enemy over them and then read
 * groundType and stepSound from the character. A Stepper passes its surface on by contact, so
 * frames must run between placing a body and checking it.
 */
#include "player/Stepper.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "enemy_test_world.h"
#include "engine/physics/Rigidbody2D.h"
#include "player_test_world.h"

namespace {

// A static floor box on the ground layer, with a surface unless it is plain ground.
template <class World>
GameObject* Floor(World& w, float left, float right, const Stepper::GroundType* surface) {
  GameObject* o = w.engine.CreateObject("Floor");
  // Kept inactive until the surface is set, so the Stepper never goes live with a default
  // groundType.
  o->SetActive(false);
  // Edges -6 and 0 give centre -3 and width 6. With height 1 around -0.5, neighbouring floors
  // share a level top at 0.
  o->transform().SetPosition(Vec2{(left + right) / 2, -0.5f});
  o->SetLayer(8);
  o->AddComponent<BoxCollider2D>()->size = {right - left, 1};
  if (surface) o->AddComponent<Stepper>()->groundType = *surface;
  o->SetActive(true);
  return o;
}

constexpr Stepper::GroundType kGrass = Stepper::GroundType::Grass;
constexpr Stepper::GroundType kStone = Stepper::GroundType::Stone;

}  // namespace

TEST(Stepper, SurfaceNamesAreTheMembersNamesAndReadFromContent) {
  EXPECT_EQ(EnumToString(kGrass), "Grass");
  EXPECT_EQ(EnumToString(kStone), "Stone");
  // Pins the number as well as the name, so reordering the members fails here.
  EXPECT_EQ(static_cast<int>(kStone), 1);
  HeroWorld w;
  GameObject* ground = w.Instantiate("templates/GroundStone.json", {0, 0});
  EXPECT_EQ(ground->GetComponent<Stepper>()->groundType, kStone);
  EXPECT_EQ(w.Instantiate("templates/GroundGrass.json", {0, 0})->GetComponent<Stepper>()->groundType, kGrass);
}

TEST(Stepper, WalkingFromGrassOntoStoneSwitchesTheStepAndPlainGroundKeepsIt) {
  HeroWorld w;
  Floor(w, -6, 0, &kGrass);
  Floor(w, 0, 4, &kStone);
  Floor(w, 4, 30, nullptr);
  w.PlayingHero({-3, 0.05f});
  w.hero->Freeze(false);
  // Cleared so that the grass sound found below must come from touching the floor, not from an
  // earlier value.
  w.hero->stepSound = nullptr;
  w.Frames(2);
  EXPECT_EQ(w.hero->groundType, "Grass");
  EXPECT_EQ(w.hero->stepSound, w.hero->grassSound);

  // Stops a little past the seam at 0, or after 200 frames if the hero is stuck, which the
  // assertion then reports.
  for (int i = 0; i < 200 && w.hero->transform().position().x < 0.6f; ++i) w.Hold("Horizontal=1", 1);
  ASSERT_GE(w.hero->transform().position().x, 0.6f);
  EXPECT_EQ(w.hero->groundType, "Stone");
  EXPECT_EQ(w.hero->stepSound, w.hero->stoneSound);

  w.Frames(20);  // at rest on stone: a jump from a standing start steps silently
  // Drops the steps of the walk, leaving only what the jump causes.
  w.audio().Clear();
  w.Hold("Jump=1", 1);
  // The volume check sits inside the loop and would pass unnoticed if no step were played at all.
  bool stepped = false;
  for (const auto& call : w.audio().calls())
    if (call.kind == HeadlessAudio::Kind::OneShot && call.clip == "sounds/step_stone.ogg") {
      stepped = true;
      EXPECT_FLOAT_EQ(call.volume, 0);
    }
  EXPECT_TRUE(stepped);

  w.Frames(60);
  for (int i = 0; i < 200 && w.hero->transform().position().x < 8; ++i) w.Hold("Horizontal=1", 1);
  // Plain floor begins at 4, so by 8 the hero has left the stone. With no Stepper there to name a
  // new surface, the last one stays.
  ASSERT_GE(w.hero->transform().position().x, 8);
  w.Frames(10);
  EXPECT_EQ(w.hero->groundType, "Stone");
  EXPECT_EQ(w.hero->stepSound, w.hero->stoneSound);
}

TEST(Stepper, ABodyThatIsNeitherHeroNorWalkerChangesNothing) {
  HeroWorld w;
  Floor(w, -30, 0, nullptr);
  Floor(w, 0, 10, &kStone);
  w.PlayingHero({-10, 0.05f});
  GameObject* box = w.engine.CreateObject("Box");
  box->SetActive(false);
  // The box rests over the stone while the hero stands far off on plain ground, so a change in the
  // hero's surface could only come from the box.
  box->transform().SetPosition(Vec2{5, 0.5f});
  box->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
  box->AddComponent<BoxCollider2D>();
  box->SetActive(true);
  w.Frames(10);
  EXPECT_EQ(w.hero->groundType, "Grass");
  EXPECT_EQ(w.hero->stepSound, w.hero->grassSound);
}

TEST(Stepper, AWalkingEnemyTakesTheSurfaceItTouches) {
  // Two separate clips, so the comparison below tells which one was chosen.
  const auto grass = AudioClip::FromSamples(std::vector<int16_t>(100), 1, 22050, "test/grass.wav");
  const auto stone = AudioClip::FromSamples(std::vector<int16_t>(100), 1, 22050, "test/stone.wav");
  EnemyWorld w({-50, 5});
  Floor(w, -10, 10, &kStone);
  Zombie* walker = w.Walker(Zombie::EnemyType::Bug, {0, 0.55f}, [&](Zombie& z, EnemyBase&) {
    z.grassSound = grass;
    z.stoneSound = stone;
  });
  w.Frames(5);
  EXPECT_EQ(walker->groundType, "Stone");
  EXPECT_EQ(walker->stepSound, stone);
  // Case counts here: this is not the spelling "Grass" that EnumToString gives for the member.
  EXPECT_EQ(w.hero->groundType, "grass");  // the hero's own surface is not the walker's
}
