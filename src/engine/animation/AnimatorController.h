#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

// A state machine from content (animations/<name>.json): named parameters, states that
// play clips, and transitions between them on conditions, exit times or both, plus
// transitions from any state. The format is documented in content/README.md.
class AnimatorController {
 public:
  enum class ParameterType { Float, Int, Bool, Trigger };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0;  // floats, ints and bools (0 or 1) alike
  };

  enum class ConditionMode { Greater, Less, Equals, NotEqual, True, False, Trigger };
  struct Condition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
  };

  struct Transition {
    int destination = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // in cycles of the source state's clip
    float duration = 0;                // seconds of blending into the destination
    bool canTransitionToSelf = false;  // any-state transitions only
  };

  struct State {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be none: the state keys nothing
    float speed = 1;
    std::vector<Transition> transitions;
  };

  std::string path;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> anyState;
  int defaultState = 0;

  // -1 when there is none of that name.
  int FindParameter(std::string_view name) const;
  int FindState(const std::string& name) const;
  // The tracks of the states' clips, a clip shared by several states counted once: the
  // objects an animator playing this controller keys at most.
  size_t TrackCount() const;

  static std::shared_ptr<AnimatorController> Load(const std::string& fullPath, const std::string& path,
                                                  std::string& error);
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc, const std::string& file,
                                                      std::string& error);
};
