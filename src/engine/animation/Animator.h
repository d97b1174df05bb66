#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"

class SkeletonRenderer;

// Plays a controller on its object: parameters written by behaviours drive the state
// machine, whose clips key the object and its children and fire events through
// GameObject::SendMessage. It advances after the physics steps on game time scaled by
// `speed`, so time scale 0 holds it. A parameter name the controller lacks is ignored
// with one log line per name. Switching it on again starts it over in the default state
// unless keepStateOnDisable is set.
class Animator : public Component {
 public:
  Animator();
  static void Describe(TypeBuilder<Animator>& t);

  std::shared_ptr<AnimatorController> controller;
  float speed = 1;  // playback speed; below 0 counts as 0
  bool keepStateOnDisable = false;

  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  // A trigger stays set until a transition uses it or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // GetBool also reads whether a trigger is set.
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  // How often SetTrigger was called for that name, so tests can see triggers that a
  // transition used at once.
  int TriggerCount(std::string_view name) const;

  // "" without a controller.
  std::string currentStateName() const;
  bool IsInState(const std::string& name) const { return currentStateName() == name; }
  // Seconds in the current state, and in cycles of its clip.
  float stateTime() const { return static_cast<float>(time_); }
  float normalizedTime() const;
  bool inTransition() const { return next_ >= 0; }

  // Starts the named state from its beginning, without blending.
  void Play(const std::string& state);
  // Back to the default state with every parameter at its default.
  void Rebind();
  // Room for the parameters of its controller, so that binding it allocates nothing.
  void SetAsideRoom();
  // One frame of dt game seconds: the animator system calls it.
  void Advance(float dt);

  void OnEnable() override;

 private:
  struct Value {
    float number = 0;  // floats, ints and bools (0 or 1); triggers: 1 while set
    int fired = 0;
  };
  void Report(const std::string& key, const std::string& line) const;
  int Parameter(std::string_view name, AnimatorController::ParameterType type) const;
  float Read(std::string_view name, AnimatorController::ParameterType type) const;
  void Write(std::string_view name, AnimatorController::ParameterType type, float value);
  bool ExitTimeReached(const AnimatorController::Transition& t, double before, double after) const;
  bool Allows(const AnimatorController::Transition& t, double before, double after) const;
  void Begin(const AnimatorController::Transition& t);
  void TryTransitions(double before);
  void QueueEvents(int state, double from, double to);
  void ApplyPose();
  void ApplyClip(int state, double time, float weight);
  void ApplyTrack(const AnimationClip::Track& track, GameObject& target, float t, float weight);
  GameObject* Target(const AnimationClip::Track& track);
  void FireEvents();
  // The object's cut-out character, if it has one: looked for again only when the
  // hierarchy changes, since the look visits each of the object's components.
  const SkeletonRenderer* OwnSkeleton();

  std::shared_ptr<AnimatorController> bound_;
  std::vector<Value> values_;
  int current_ = -1, next_ = -1;
  double time_ = 0, nextTime_ = 0;
  float blend_ = 0, blendDuration_ = 0;
  bool started_ = false;
  // Each track's object, found on first use; a list keeps its room when rebound.
  std::vector<std::pair<const AnimationClip::Track*, Ref<GameObject>>> targets_;
  std::vector<const AnimationClip::Event*> pending_, firing_;
  Ref<SkeletonRenderer> skeleton_;
  uint64_t skeletonVersion_ = ~uint64_t{0};  // the hierarchy's version at the last look
  mutable std::set<std::string> reported_;
  mutable std::set<std::string, std::less<>> ignored_;  // parameter names already reported
};
