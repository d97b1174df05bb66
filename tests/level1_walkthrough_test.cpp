#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "combat/Breakable.h"
#include "combat/EnemyBase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/camera/Camera.h"
#include "engine/camera/FollowCamera.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "items/GameManager.h"
#include "player/NewPlayer.h"
#include "scenery/CameraEffects.h"
#include "scenery/ParallaxBackground.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The first level on the game's own content, headless.
struct LevelRun {
  Engine engine{Options()};

  static EngineOptions Options() {
    EngineOptions o;
    o.contentRoot = TEST_CONTENT_DIR;
    o.storeInMemory = true;
    return o;
  }
  LevelRun() { EXPECT_TRUE(engine.LoadSceneNow("Level1")); }

  HeadlessAudio& audio() { return dynamic_cast<HeadlessAudio&>(engine.System<AudioSystem>().backend()); }
  // Calls that played a clip whose path starts with the prefix ("sounds/step_grass").
  int Played(const std::string& prefix) {
    return static_cast<int>(std::count_if(audio().calls().begin(), audio().calls().end(), [&](const auto& c) {
      return (c.kind == HeadlessAudio::Kind::OneShot || c.kind == HeadlessAudio::Kind::Play) &&
             c.clip.rfind(prefix, 0) == 0;
    }));
  }
  bool InLevel() const { return engine.sceneName() == "Level1"; }
};

// Plays the level like a hasty player: runs right, punches what stands in front of it,
// jumps where it is blocked and takes the leaps the map needs (takeoff x, then steers to
// land near the landing x), and backs off when pinned in place.
class Autopilot : public InputSource {
 public:
  bool Next(InputFrame& out) override {
    out = InputFrame{};
    out.frameTime = kFrame;
    NewPlayer* hero = NewPlayer::Instance();
    if (hero && !hero->frozen && Engine::Get().sceneName() == "Level1") Decide(*hero, out);
    lines_.push_back(ScriptedInput::FormatFrame(out));
    return true;
  }

  // Saves what it played as an input script, equal frames folded into one line.
  void Save(const std::string& path) const {
    std::ofstream file(path);
    file << "# scene=Level1 seed=1\n# Runs, jumps and punches through Level1 to the exit: made by the "
            "autopilot of\n"
            "# tests/level1_walkthrough_test.cpp (LEVEL1_WALKTHROUGH_RECORD=<file> game_tests).\n";
    for (size_t i = 0; i < lines_.size();) {
      size_t same = i;
      while (same < lines_.size() && lines_[same] == lines_[i]) ++same;
      file << (same - i > 1 ? std::to_string(same - i) + "* " : "") << lines_[i] << "\n";
      i = same;
    }
  }

 private:
  struct Leap {
    float takeoff, land;
  };
  // Through the first gems, onto the plank over the first pit and the one on the stone
  // plateau, along the valley's planks and out of it, over the wide gap, onto the last
  // plank. They follow the tiles of content/scenes/Level1.tmj: move them with the map.
  const std::vector<Leap> leaps_ = {{25.3f, 30},      {55, 59.5f},   {96.3f, 99.5f},
                                    {113.3f, 118.5f}, {120, 124.5f}, {126, 130.5f},
                                    {132, 141.5f},    {164.5f, 174}, {182.5f, 185.5f}};
  std::vector<std::string> lines_;
  size_t next_ = 0;
  bool leaping_ = false;
  int cooldown_ = 0, blocked_ = 0, still_ = 0, backOff_ = 0;
  float lastX_ = 0;

  static bool SomethingToPunch(Vec3 p) {
    for (auto* e : Engine::Get().FindObjectsOfType<EnemyBase>()) {
      const Vec3 q = e->transform().position();
      if (e->health > 0 && q.x - p.x > -0.3f && q.x - p.x < 1.75f && std::abs(q.y - p.y - 0.6f) < 1.3f)
        return true;
    }
    for (auto* b : Engine::Get().FindObjectsOfType<Breakable>()) {
      const Vec3 q = b->transform().position();
      if (b->health > 0 && !b->requirePound && q.x - p.x > 0 && q.x - p.x < 1.4f &&
          std::abs(q.y - p.y) < 0.8f)
        return true;
    }
    return false;
  }

  bool BackingOff(Vec3 p, InputFrame& out) {
    still_ = std::abs(p.x - lastX_) < 0.001f ? still_ + 1 : 0;
    lastX_ = p.x;
    if (still_ > 90) {
      backOff_ = 25;
      still_ = 0;
    }
    if (backOff_ == 0) return false;
    out.values["Horizontal"] = -1;
    if (--backOff_ == 0) out.values["Jump"] = 1;
    return true;
  }

  void Decide(NewPlayer& hero, InputFrame& out) {
    const Vec3 p = hero.transform().position();
    if (BackingOff(p, out)) return;
    float h = 1;
    if (cooldown_ > 0) --cooldown_;
    const bool target = SomethingToPunch(p);
    if (target) {
      h = 0.05f;  // faces right without walking into it
      if (cooldown_ == 0) {
        out.values["Mouse0"] = 1;
        cooldown_ = 16;
      }
    }
    if (leaping_) {
      if (hero.grounded && hero.velocity.y <= 0) {
        leaping_ = false;
      } else {
        h = p.x < leaps_[next_ - 1].land ? 1 : 0;
      }
    } else if (next_ < leaps_.size() && p.x > leaps_[next_].takeoff + 1.5f) {
      ++next_;  // came too late for this one
    } else if (next_ < leaps_.size() && p.x >= leaps_[next_].takeoff && hero.grounded) {
      out.values["Jump"] = 1;
      leaping_ = true;
      ++next_;
    } else if (!target && hero.grounded && std::abs(hero.velocity.x) < 0.5f) {
      if (++blocked_ > 4) {
        out.values["Jump"] = 1;
        blocked_ = 0;
      }
    } else {
      blocked_ = 0;
    }
    if (h != 0) out.values["Horizontal"] = h;
  }
};

// The x range the strips of a parallax layer cover in the world.
std::pair<float, float> Covered(GameObject& layer) {
  float left = 1e9f, right = -1e9f;
  for (Transform* strip : layer.transform().children()) {
    const Rect r = strip->gameObject()->GetComponent<SpriteRenderer>()->WorldBounds();
    left = std::min(left, r.min.x);
    right = std::max(right, r.min.x + r.size.x);
  }
  return {left, right};
}

}  // namespace

TEST(Level1, TheStartCabinetPlacesAndRevealsTheHeroAndTheCameraFollowsIt) {
  LevelRun run;
  run.engine.Frame(kFrame);
  NewPlayer* hero = NewPlayer::Instance();
  ASSERT_TRUE(hero);
  EXPECT_TRUE(hero->frozen);
  EXPECT_FALSE(hero->GetComponent<SkeletonRenderer>()->enabled());
  for (int i = 0; i < 60; ++i) run.engine.Frame(kFrame);

  EXPECT_FALSE(hero->frozen);
  EXPECT_TRUE(hero->GetComponent<SkeletonRenderer>()->enabled());
  GameObject* cabinet = run.engine.Find("SpawnCabinet1");
  ASSERT_TRUE(cabinet);
  const Vec3 spawn = cabinet->transform().GetChild(0)->position();
  EXPECT_NEAR(hero->transform().position().x, spawn.x, 1e-3);
  EXPECT_NEAR(hero->transform().position().y, spawn.y, 0.06);
  EXPECT_TRUE(hero->grounded);
  EXPECT_EQ(run.Played("sounds/cabinet_open"), 1);
  EXPECT_TRUE(run.engine.Find("SpawnCabinet2"));

  Camera* camera = Camera::main();
  ASSERT_TRUE(camera);
  EXPECT_EQ(hero->cameraEffect.get(), camera->GetComponent<CameraEffects>());
  EXPECT_EQ(camera->GetComponent<FollowCamera>()->follow.get(), hero->gameObject());
  GameManager* manager = GameManager::Instance();
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->playerUI);
  EXPECT_TRUE(manager->dialogueBox);
}

TEST(Level1, TheRecordedWalkthroughRunsJumpsAndPunchesWithASoundForEachAction) {
  LevelRun run;
  ScriptedInput walk;
  ASSERT_EQ(walk.LoadFile(TEST_CONTENT_DIR "/replays/level1_walkthrough.txt"), "");
  // The first stretch: the meadow, the hill, the crates and the plank over the first pit.
  for (int i = 0; i < 800; ++i) run.engine.Frame(walk, kFrame);
  ASSERT_TRUE(NewPlayer::Instance());
  EXPECT_GT(NewPlayer::Instance()->transform().position().x, 60);
  EXPECT_GT(GameManager::Instance()->gemAmount, 3);

  for (const char* clip : {"sounds/jump", "sounds/land", "sounds/step_grass", "sounds/punch", "sounds/gem_",
                           "sounds/crate_hit", "sounds/enemy_hurt", "sounds/item_get", "music/level"})
    EXPECT_GT(run.Played(clip), 0) << clip;
}

TEST(Level1, AnAutopilotGetsFromTheStartCabinetToTheExitPastTheCheckpoint) {
  LevelRun run;
  Autopilot pilot;
  GameObject* background = run.engine.Find("Background");
  ASSERT_TRUE(background && background->GetComponent<ParallaxBackground>());
  bool checkpoint = false;
  float furthest = 0;
  int frames = 0;
  for (; frames < 90 * 60 && run.InLevel(); ++frames) {
    run.engine.Frame(pilot, kFrame);
    if (!run.InLevel()) break;
    if (GameManager::Instance()->HasItem("reachedCheckpoint")) checkpoint = true;
    if (NewPlayer* hero = NewPlayer::Instance())
      furthest = std::max(furthest, hero->transform().position().x);
    // Wherever the camera goes, every background layer still fills the view's width.
    const Rect view = Camera::main()->ViewRect();
    for (Transform* layer : background->transform().children()) {
      const auto [left, right] = Covered(*layer->gameObject());
      ASSERT_LE(left, view.min.x) << layer->gameObject()->name << " at frame " << frames;
      ASSERT_GE(right, view.min.x + view.size.x) << layer->gameObject()->name << " at frame " << frames;
    }
  }
  if (const char* record = std::getenv("LEVEL1_WALKTHROUGH_RECORD")) {
    for (int i = 0; i < 60; ++i) run.engine.Frame(pilot, kFrame);  // a second of the next scene
    pilot.Save(record);
  }
  EXPECT_TRUE(checkpoint);
  EXPECT_GT(furthest, 190);
  EXPECT_EQ(run.engine.sceneName(), "Boss")
      << "stopped at x " << furthest << " after " << frames << " frames";
  EXPECT_GT(run.Played("sounds/step_stone"), 0);
  EXPECT_GT(run.Played("sounds/checkpoint"), 0);
}
