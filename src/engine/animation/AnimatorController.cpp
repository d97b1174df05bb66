/*
 * Turns a JSON document into a controller whose names are resolved to indexes, and answers lookups
 * on the result. Load parses the file and hands it to FromJson, which fills a fresh controller
 * through ControllerReader inside JsonReader::Run; a problem on the way ends the read and yields a
 * null pointer with the error text. Order matters: parameters come first, then the state names,
 * then state bodies and any-state transitions, because conditions and transitions look up what is
 * already in the controller. The JSON place, such as /states/2, is passed down so that messages
 * can point at it.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <set>

#include "engine/content/Assets.h"
#include "engine/content/JsonReader.h"
#include "engine/content/NumberRange.h"
#include "engine/content/SceneLoader.h"

namespace {

using nlohmann::json;
using Controller = AnimatorController;
using Type = Controller::ParameterType;
using Mode = Controller::ConditionMode;

// Rows must keep the order of the ParameterType enum, since ReadCondition indexes this table with
// the enum value to name a type in its message.
const std::vector<std::pair<std::string, Type>> kTypes = {
    {"float", Type::Float}, {"int", Type::Int}, {"bool", Type::Bool}, {"trigger", Type::Trigger}};
const std::vector<std::pair<std::string, Mode>> kModes = {
    {"greater", Mode::Greater},   {"less", Mode::Less}, {"equals", Mode::Equals},
    {"notEqual", Mode::NotEqual}, {"true", Mode::True}, {"false", Mode::False},
    {"trigger", Mode::Trigger}};

// Maps a JSON string to its enum value by exact match; a value that is not a string matches no
// row. The names passed on the way are gathered for the message, so a bad parameter type reads
// "expected one of float, int, bool, trigger". Nothing is returned after Fail, so this relies on
// Fail throwing.
template <class E>
E Named(const JsonReader& r, const json& v, const std::string& at,
        const std::vector<std::pair<std::string, E>>& names) {
  std::string all;
  for (auto& [name, value] : names) {
    if (v.is_string() && v.get<std::string>() == name) return value;
    all += (all.empty() ? "" : ", ") + name;
  }
  r.Fail(at, "expected one of " + all);
}

// Equality is left to ints: a float takes greater or less, so ReadCondition refuses a float
// condition with mode equals.
bool ModeFits(Type type, Mode mode) {
  switch (type) {
    case Type::Float:
      return mode == Mode::Greater || mode == Mode::Less;
    case Type::Int:
      return mode == Mode::Greater || mode == Mode::Less || mode == Mode::Equals || mode == Mode::NotEqual;
    case Type::Bool:
      return mode == Mode::True || mode == Mode::False;
    case Type::Trigger:
      return mode == Mode::Trigger;
  }
  return false;
}

class ControllerReader {
 public:
  ControllerReader(const JsonReader& r, Controller& c) : r_(r), c_(c) {}

  void Read(const json& doc) {
    r_.OnlyKeys(doc, "", {"parameters", "states", "defaultState", "anyState"});
    // Parameters go in before any transition is read, because ReadCondition stores an index into
    // this list and fails on a name it cannot find.
    const json& parameters = r_.Array(doc, "parameters", "", false);
    for (size_t i = 0; i < parameters.size(); ++i)
      ReadParameter(parameters[i], "/parameters/" + std::to_string(i));
    const json& states = r_.Array(doc, "states", "", true);
    // One state is the minimum because defaultState stays 0, the first state, when the document
    // names none.
    if (states.empty()) r_.Fail("/states", "expected at least one state");
    // Names first, so transitions can point at later states.
    for (size_t i = 0; i < states.size(); ++i) {
      const std::string at = "/states/" + std::to_string(i);
      if (!states[i].is_object()) r_.Fail(at, "expected an object");
      Controller::State s;
      s.name = r_.Text(states[i], "name", at);
      // The list holds just the states before this one, so a hit means a duplicate: a second
      // "Idle" at index 3 fails at /states/3/name.
      if (c_.FindState(s.name) >= 0) r_.Fail(at + "/name", "a second state named \"" + s.name + "\"");
      c_.states.push_back(std::move(s));
    }
    // The list has its final size by now, so the State reference handed to ReadState stays valid
    // while it is filled.
    for (size_t i = 0; i < states.size(); ++i)
      ReadState(states[i], "/states/" + std::to_string(i), c_.states[i]);
    const json& any = r_.Array(doc, "anyState", "", false);
    for (size_t i = 0; i < any.size(); ++i)
      c_.anyState.push_back(ReadTransition(any[i], "/anyState/" + std::to_string(i), true));
    if (doc.contains("defaultState")) {
      const std::string name = r_.Text(doc, "defaultState", "");
      c_.defaultState = c_.FindState(name);
      if (c_.defaultState < 0) r_.Fail("/defaultState", "no state named \"" + name + "\"");
    }
  }

 private:
  void ReadParameter(const json& p, const std::string& at) {
    r_.OnlyKeys(p, at, {"name", "type", "default"});
    Controller::Parameter parameter;
    parameter.name = r_.Text(p, "name", at);
    if (c_.FindParameter(parameter.name) >= 0)
      r_.Fail(at + "/name", "a second parameter named \"" + parameter.name + "\"");
    parameter.type = Named(r_, r_.Require(p, "type", at), at + "/type", kTypes);
    if (p.contains("default")) {
      const json& d = p["default"];
      // A trigger falls through to the last branch, so a default given for it is refused, even
      // false.
      const bool fits = parameter.type == Type::Float  ? IsFloat(d)
                        : parameter.type == Type::Int  ? IsInt(d)
                        : parameter.type == Type::Bool ? d.is_boolean()
                                                       : false;
      if (!fits) r_.Fail(at + "/default", "does not fit the parameter's type (triggers have no default)");
      parameter.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
    }
    c_.parameters.push_back(std::move(parameter));
  }

  void ReadState(const json& s, const std::string& at, Controller::State& state) {
    r_.OnlyKeys(s, at, {"name", "clip", "speed", "transitions"});
    state.speed = r_.Number(s, "speed", at, 1, 0);
    if (s.contains("clip")) state.clip = ReadClip(s["clip"], at + "/clip");
    const json& transitions = r_.Array(s, "transitions", at, false);
    for (size_t i = 0; i < transitions.size(); ++i)
      state.transitions.push_back(
          ReadTransition(transitions[i], at + "/transitions/" + std::to_string(i), false));
  }

  // Inline, or the path of a clip file.
  std::shared_ptr<AnimationClip> ReadClip(const json& v, const std::string& at) {
    std::string error;
    if (v.is_object()) {
      auto clip = AnimationClip::FromJson(v, r_.file(), at, error);
      if (!clip) throw JsonReader::Failure{error};  // it already names this file and place
      return clip;
    }
    if (!v.is_string()) r_.Fail(at, "expected a clip object or the path of a clip file");
    auto clip = Assets::Get<AnimationClip>(v.get<std::string>(), error);
    // Fail adds the place in this document where the path was given.
    if (!clip) r_.Fail(at, error);
    return clip;
  }

  Controller::Transition ReadTransition(const json& t, const std::string& at, bool fromAnyState) {
    // Under anyState canTransitionToSelf is an accepted key; in a state's own transitions it is an
    // error, so the read further down yields the false default there.
    if (fromAnyState)
      r_.OnlyKeys(t, at, {"to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
    else
      r_.OnlyKeys(t, at, {"to", "conditions", "hasExitTime", "exitTime", "duration"});
    Controller::Transition transition;
    const std::string to = r_.Text(t, "to", at);
    // All state names are in the list before this runs, so the target may come later in the
    // document or be the source state itself.
    transition.destination = c_.FindState(to);
    if (transition.destination < 0) r_.Fail(at + "/to", "no state named \"" + to + "\"");
    // Giving exitTime is enough to switch the exit time on; hasExitTime defaults to whether that
    // key is there.
    transition.hasExitTime = r_.Bool(t, "hasExitTime", at, t.contains("exitTime"));
    transition.exitTime = r_.Number(t, "exitTime", at, 1, 0);
    transition.duration = r_.Number(t, "duration", at, 0, 0);
    transition.canTransitionToSelf = r_.Bool(t, "canTransitionToSelf", at, false);
    const json& conditions = r_.Array(t, "conditions", at, false);
    for (size_t i = 0; i < conditions.size(); ++i)
      transition.conditions.push_back(ReadCondition(conditions[i], at + "/conditions/" + std::to_string(i)));
    // Nothing could set off a transition with neither conditions nor an exit time, so it is an
    // error and not a silent dead entry. An exitTime on its own passes, thanks to the default
    // above.
    if (transition.conditions.empty() && !transition.hasExitTime)
      r_.Fail(at, "never taken: give it conditions, an exit time or both");
    return transition;
  }

  Controller::Condition ReadCondition(const json& c, const std::string& at) {
    r_.OnlyKeys(c, at, {"parameter", "mode", "threshold"});
    Controller::Condition condition;
    const std::string name = r_.Text(c, "parameter", at);
    condition.parameter = c_.FindParameter(name);
    if (condition.parameter < 0) r_.Fail(at + "/parameter", "no parameter named \"" + name + "\"");
    condition.mode = Named(r_, r_.Require(c, "mode", at), at + "/mode", kModes);
    // The index was checked just above, so the cast cannot wrap a -1 around.
    const Type type = c_.parameters[static_cast<size_t>(condition.parameter)].type;
    if (!ModeFits(type, condition.mode)) {
      std::string problem = c["mode"].get<std::string>();
      problem +=
          " does not apply to the " + kTypes[static_cast<size_t>(type)].first + " parameter \"" + name + "\"";
      r_.Fail(at + "/mode", problem);
    }
    const bool compares =
        condition.mode != Mode::True && condition.mode != Mode::False && condition.mode != Mode::Trigger;
    if (compares && !c.contains("threshold")) r_.Fail(at, "missing \"threshold\"");
    if (!compares && c.contains("threshold")) r_.Fail(at + "/threshold", "this mode compares with nothing");
    // This must follow the check for a missing threshold: indexing a const JSON object by an
    // absent key is undefined. A threshold written as 2.0 counts as a float in the JSON library
    // and is refused for an int.
    if (type == Type::Int && compares && !c["threshold"].is_number_integer())
      r_.Fail(at + "/threshold", "expected a whole number for an int parameter");
    condition.threshold = r_.Number(c, "threshold", at, 0);
    return condition;
  }

  const JsonReader& r_;
  Controller& c_;
};

}  // namespace

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// A clip counts at the first state that uses it, found by comparing pointers with the states
// before it. States playing A (5 tracks), A again and B (3 tracks) give 5 + 0 + 3 = 8. Two
// separate clip objects both count even if their content is equal, and a state without a clip adds
// nothing.
size_t AnimatorController::TrackCount() const {
  size_t count = 0;
  for (auto s = states.begin(); s != states.end(); ++s) {
    const auto earlier = [&](const State& e) { return e.clip == s->clip; };
    if (s->clip && std::none_of(states.begin(), s, earlier)) count += s->clip->tracks.size();
  }
  return count;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& doc, const std::string& file,
                                                                 std::string& error) {
  auto controller = std::make_shared<AnimatorController>();
  controller->path = file;
  const JsonReader reader(file);
  ControllerReader read(reader, *controller);
  // The reader writes straight into the new controller, so a failed read leaves it half filled; it
  // is dropped here and the caller gets null.
  return JsonReader::Run([&] { read.Read(doc); }, error) ? controller : nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& fullPath,
                                                             const std::string& path, std::string& error) {
  json doc;
  // The assignment also clears an older error when the file reads well.
  if (error = ReadJsonFile(fullPath, path, doc); !error.empty()) return nullptr;
  return FromJson(doc, path, error);
}
