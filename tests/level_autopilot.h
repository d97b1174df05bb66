#pragma once
// Plays the game's levels like a hasty player: runs right, punches what stands in front,
// ground-pounds what only a pound breaks (once the chair is held), jumps where it is
// blocked or the ground ends, reads every conversation to its end, and follows each
// level's plan for what the map needs: leaps (takeoff x, then steer to land near the
// landing x), characters to talk to, and trampolines to bounce on.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "combat/Breakable.h"
#include "combat/EnemyBase.h"
#include "content_run.h"
#include "dialogue/DialogueBox.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

namespace autopilot {

constexpr float kFrame = 1.0f / 60;

struct Move {
  enum class Kind { Leap, Talk, Bounce };
  Kind kind;
  float x;
  float land = 0;  // a leap's landing x; a bounce's landing x on the ledge above
};

inline Move Leap(float takeoff, float land) { return {Move::Kind::Leap, takeoff, land}; }
inline Move Talk(float x) { return {Move::Kind::Talk, x}; }
inline Move Bounce(float x, float land) { return {Move::Kind::Bounce, x, land}; }

// What each level needs beyond running right; the x positions follow the maps in
// tools/level/maps/: move them with the map, and record the walkthroughs again.
inline const std::map<std::string, std::vector<Move>>& Plans() {
  static const std::map<std::string, std::vector<Move>> plans = {
      {"Level1",
       {Leap(25.3f, 30), Leap(55, 59.5f), Leap(96.3f, 99.5f), Leap(113.3f, 118.5f), Leap(120, 124.5f),
        Leap(126, 130.5f), Leap(132, 141.5f), Leap(164.5f, 174), Leap(182.5f, 185.5f)}},
      {"Level2", {}},
      // Up the planks to the storeroom with the chair.
      {"Level3", {Leap(48.5f, 51.5f), Leap(52.8f, 55.8f), Leap(56.8f, 59.8f), Leap(60.5f, 64)}},
      // Up the planks to the horseshoe, pibble's spring shoes, and the trampoline up the cliff.
      {"Level4",
       {Leap(46.8f, 49.5f), Leap(50.3f, 53.5f), Leap(54.3f, 57.5f), Talk(67), Bounce(86.5f, 91),
        Leap(142.5f, 145.5f), Leap(146.8f, 149.5f)}},
  };
  return plans;
}

class Pilot : public InputSource {
 public:
  bool Next(InputFrame& out) override {
    out = InputFrame{};
    out.frameTime = kFrame;
    ++frame_;
    const std::string scene = Engine::Get().sceneName();
    if (scene != scene_) Start(scene);
    NewPlayer* hero = NewPlayer::Instance();
    if (Talking()) {
      if (frame_ % 10 == 0) out.values["Submit"] = 1;  // one press, then a release, a line at a time
    } else if (hero && !hero->frozen && plan_) {
      Decide(*hero, out);
    }
    played_.Add(out);
    return true;
  }

  // Saves what it played as an input script.
  void Save(const std::string& path, const std::string& header) const { played_.Save(path, header); }

 private:
  std::string scene_;
  const std::vector<Move>* plan_ = nullptr;
  PlayedScript played_;
  size_t next_ = 0;
  bool moving_ = false;  // in the middle of a leap or a bounce
  int frame_ = 0, bounceWait_ = 0, cooldown_ = 0, blocked_ = 0, still_ = 0, backOff_ = 0, talkWait_ = 0;
  float lastX_ = 0;

  void Start(const std::string& scene) {
    scene_ = scene;
    const auto found = Plans().find(scene);
    plan_ = found == Plans().end() ? nullptr : &found->second;
    next_ = 0;
    moving_ = false;
    cooldown_ = blocked_ = still_ = backOff_ = talkWait_ = 0;
  }

  static bool Talking() {
    const GameManager* manager = GameManager::Instance();
    return manager && manager->dialogueBox && manager->dialogueBox->activated;
  }

  static bool HasChair() {
    const GameManager* manager = GameManager::Instance();
    return manager && manager->HasItem("chair");
  }

  // The nearest thing ahead that a punch (pound = false) or only a pound (pound = true) breaks.
  static bool Target(Vec3 p, bool pound, float& dx) {
    bool found = false;
    auto consider = [&](Vec3 q, float reachAhead, float height, float below) {
      const float ddx = q.x - p.x, ddy = q.y - p.y;
      if (ddx > -0.6f && ddx < reachAhead && ddy < height && ddy > below && (!found || ddx < dx)) {
        dx = ddx;
        found = true;
      }
    };
    for (auto* e : Engine::Get().FindObjectsOfType<EnemyBase>())
      if (e->health > 0 && e->requirePound == pound)
        consider(e->transform().position(), pound ? 2.6f : 1.75f, 1.9f, -0.7f);
    for (auto* b : Engine::Get().FindObjectsOfType<Breakable>())
      if (b->health > 0 && b->requirePound == pound)
        consider(b->transform().position(), pound ? 2.6f : 1.4f, 0.8f, pound ? -1.6f : -0.8f);
    return found;
  }

  // No ground under the next step: a pit or a ledge to jump from.
  static bool GapAhead(Vec3 p) {
    RayQuery query;
    query.layerMask = LayerMask::Only(8);
    query.hitTriggers = false;
    const RayHit hit =
        Engine::Get().System<PhysicsWorld>().RayCast({p.x + 1.1f, p.y + 0.4f}, {0, -1}, 3.4f, query);
    return !hit;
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

  // Follows the plan's current move; true when it decided this frame's input.
  bool FollowPlan(NewPlayer& hero, Vec3 p, InputFrame& out) {
    if (next_ >= plan_->size() && !moving_) return false;
    if (moving_) {
      const Move& m = (*plan_)[next_ - 1];
      const bool bounce = m.kind == Move::Kind::Bounce;
      if (hero.grounded && hero.velocity.y <= 0 && (!bounce || p.x > m.x + 1.5f || ++bounceWait_ > 20)) {
        moving_ = false;
        return false;
      }
      // A bounce stays over the pad until it throws the hero up, then steers to the ledge.
      const float aim = bounce && hero.velocity.y < 8 && p.x < m.x + 1 ? m.x : m.land;
      out.values["Horizontal"] = p.x < aim - 0.2f ? 1.f : p.x > aim + 0.2f ? -1.f : 0.f;
      return true;
    }
    const Move& m = (*plan_)[next_];
    if (m.kind != Move::Kind::Talk && p.x > m.x + 1.5f) {
      ++next_;  // came too late for this one
      return false;
    }
    if (p.x < m.x) return false;
    if (!hero.grounded) return m.kind == Move::Kind::Talk && (out.values["Horizontal"] = 0, true);
    if (m.kind == Move::Kind::Talk) {
      out.values["Horizontal"] = 0;
      if (++talkWait_ > 6) {
        out.values["Submit"] = 1;
        talkWait_ = 0;
        ++next_;
      }
      return true;
    }
    out.values["Jump"] = 1;
    moving_ = true;
    bounceWait_ = 0;
    ++next_;
    return true;
  }

  void Decide(NewPlayer& hero, InputFrame& out) {
    const Vec3 p = hero.transform().position();
    if (BackingOff(p, out)) return;
    if (FollowPlan(hero, p, out)) return;
    float h = 1, dx = 0;
    if (cooldown_ > 0) --cooldown_;
    if (HasChair() && Target(p, true, dx)) {
      h = dx > 0.3f ? 0.6f : dx < -0.3f ? -0.6f : 0;  // over it, then straight down
      if (hero.grounded && cooldown_ == 0) {
        out.values["Jump"] = 1;
        cooldown_ = 30;
      } else if (!hero.grounded && hero.velocity.y < 0 && std::abs(dx) < 0.7f) {
        out.values["VerticalDirection"] = -1;  // a punch downward in the air is the pound
        out.values["Mouse0"] = 1;
      }
      out.values["Horizontal"] = h;
      return;
    }
    const bool target = Target(p, false, dx);
    if (target) {
      h = 0.05f;  // faces right without walking into it
      if (cooldown_ == 0) {
        out.values["Mouse0"] = 1;
        cooldown_ = 16;
      }
    }
    if (hero.grounded && !target && GapAhead(p)) {
      out.values["Jump"] = 1;
    } else if (!target && hero.grounded && std::abs(hero.velocity.x) < 0.5f) {
      if (++blocked_ > 4) {
        out.values["Jump"] = 1;
        blocked_ = 0;
      }
    } else {
      blocked_ = 0;
    }
    out.values["Horizontal"] = h;
  }
};

}  // namespace autopilot
