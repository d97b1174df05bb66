/*
 * Runs a controller's state machine on its object: parameter writes land in values_, and Advance
 * turns them into transitions, poses and events. A step moves the playhead, queues the events it
 * passed, finishes a blend or tries a transition, applies the pose and fires the queue last. The
 * state indexes, values_, targets_ and pending_ belong to bound_, the controller they were set up
 * for, so Write, Play and Advance call Rebind first when controller has been exchanged.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MediaSystems.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"

REGISTER_COMPONENT(Animator);

namespace {

using Controller = AnimatorController;
using Type = Controller::ParameterType;
using Mode = Controller::ConditionMode;
using Property = AnimationClip::Property;

const char* TypeName(Type t) {
  switch (t) {
    case Type::Float:
      return "float";
    case Type::Int:
      return "int";
    case Type::Bool:
      return "bool";
    case Type::Trigger:
      return "trigger";
  }
  return "";
}

// Goes down one name at a time: "Arm/Hand" looks for Arm among the root's children, then Hand
// among Arm's. An empty path gives the root itself, a missing name gives null, and among children
// of the same name the first wins.
GameObject* ChildByPath(GameObject* root, const std::string& path) {
  GameObject* at = root;
  size_t start = 0;
  while (at && start < path.size()) {
    // Without a further '/', find returns npos and min cuts it to the path's length, so the last
    // name runs to the end.
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view name = std::string_view(path).substr(start, slash - start);
    GameObject* next = nullptr;
    for (Transform* child : at->transform().children())
      if (child->gameObject()->name == name) {
        next = child->gameObject();
        break;
      }
    at = next;
    start = slash + 1;
  }
  return at;
}

Component* ComponentOfType(GameObject& o, const ComponentType& type) {
  for (auto& c : o.components())
    if (c->type() == &type || std::type_index(typeid(*c)) == type.type) return c.get();
  return nullptr;
}

bool Holds(const Controller::Condition& c, float value) {
  switch (c.mode) {
    case Mode::Greater:
      return value > c.threshold;
    case Mode::Less:
      return value < c.threshold;
    case Mode::Equals:
      // Numbers are kept as floats, so both sides are rounded before comparing: 2.4 equals 2.
      return std::lround(value) == std::lround(c.threshold);
    case Mode::NotEqual:
      return std::lround(value) != std::lround(c.threshold);
    case Mode::True:
    case Mode::Trigger:
      return value != 0;
    case Mode::False:
      return value == 0;
  }
  return false;
}

// A state without a clip counts as one second long, which gives exit times and normalizedTime
// something to divide by.
float ClipLength(const Controller::State& s) { return s.clip ? s.clip->length : 1.0f; }

}  // namespace

Animator::Animator() {
  // Room for the tracks and events of a character's clips: animating allocates nothing.
  // A controller keying more objects makes room for them as it is bound.
  targets_.reserve(32);
  pending_.reserve(16);
  firing_.reserve(16);
  EnsureMediaSystems();
  if (Engine::Exists()) Engine::Get().System<AnimatorSystem>().Add(this);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
  FIELD(t, controller);
  FIELD(t, speed);
  FIELD(t, keepStateOnDisable);
}

// ---------------------------------------------------------------- parameters

void Animator::Report(const std::string& key, const std::string& line) const {
  // insert tells whether the key is new, so a problem that returns each frame is logged once.
  // Rebind does not clear the set.
  if (reported_.insert(key).second) Log::Write("Animator on \"" + name() + "\": " + line);
}

// Gives the index of the parameter, or -1 when there is no controller, no such name or another
// type. A Bool request accepts a trigger, which lets GetBool read one; SetBool passes the same
// check.
int Animator::Parameter(std::string_view name, Type type) const {
  const int index = controller ? controller->FindParameter(name) : -1;
  const Type actual = index >= 0 ? controller->parameters[static_cast<size_t>(index)].type : type;
  const bool readsTrigger = type == Type::Bool && actual == Type::Trigger;
  if (index >= 0 && (actual == type || readsTrigger)) return index;
  // Said once per name; a name ignored every frame costs no text after that.
  if (ignored_.contains(name)) return -1;
  const std::string n(name);
  ignored_.insert(n);
  const std::string why = !controller ? "no controller, so parameter \"" + n + "\" is ignored"
                          : index < 0 ? controller->path + " has no parameter \"" + n + "\"; ignored"
                                      : "parameter \"" + n + "\" is a " + TypeName(actual) + ", not a " +
                                            TypeName(type) + "; ignored";
  Log::Write("Animator on \"" + this->name() + "\": " + why);
  return -1;
}

float Animator::Read(std::string_view n, Type type) const {
  const int i = Parameter(n, type);
  if (i < 0) return 0;
  // Reading cannot bind a new controller, so until something else does it answers with the
  // parameter's default.
  if (controller != bound_) return controller->parameters[static_cast<size_t>(i)].defaultValue;
  return values_[static_cast<size_t>(i)].number;
}

void Animator::Write(std::string_view n, Type type, float value) {
  const int i = Parameter(n, type);
  if (i < 0) return;
  // Binding must come before the write: values_ may still be sized for the old controller, and a
  // later Rebind would wipe the new value.
  if (controller != bound_) Rebind();
  values_[static_cast<size_t>(i)].number = value;
}

void Animator::SetBool(std::string_view n, bool value) { Write(n, Type::Bool, value ? 1.0f : 0.0f); }
void Animator::SetFloat(std::string_view n, float value) { Write(n, Type::Float, value); }
void Animator::SetInteger(std::string_view n, int value) { Write(n, Type::Int, static_cast<float>(value)); }
void Animator::ResetTrigger(std::string_view n) { Write(n, Type::Trigger, 0); }

// The value is just set or unset, so two calls before a transition uses it lead to one transition,
// while fired grows by 2.
void Animator::SetTrigger(std::string_view n) {
  Write(n, Type::Trigger, 1);
  const int i = controller ? controller->FindParameter(n) : -1;
  if (i >= 0 && controller == bound_) ++values_[static_cast<size_t>(i)].fired;
}

bool Animator::GetBool(std::string_view n) const { return Read(n, Type::Bool) != 0; }
float Animator::GetFloat(std::string_view n) const { return Read(n, Type::Float); }
int Animator::GetInteger(std::string_view n) const {
  return static_cast<int>(std::lround(Read(n, Type::Int)));
}

int Animator::TriggerCount(std::string_view n) const {
  // Looks the name up directly, so asking about an unknown one logs nothing. Counts start again at
  // 0 with each Rebind.
  const int i = bound_ && bound_ == controller ? controller->FindParameter(n) : -1;
  return i < 0 ? 0 : values_[static_cast<size_t>(i)].fired;
}

// ---------------------------------------------------------------- states

std::string Animator::currentStateName() const {
  return bound_ && current_ >= 0 ? bound_->states[static_cast<size_t>(current_)].name : std::string();
}

// Counts whole cycles and is not wrapped: 1.5 s in a clip of 0.5 s gives 3.
float Animator::normalizedTime() const {
  return bound_ && current_ >= 0
             ? static_cast<float>(time_ / ClipLength(bound_->states[static_cast<size_t>(current_)]))
             : 0.0f;
}

// The old controller may be freed by the first assignment, so the raw track and event pointers in
// targets_ and pending_ are cleared with it. firing_ is left alone, because a handler called from
// FireEvents may get here while that list is being walked.
void Animator::Rebind() {
  bound_ = controller;
  values_.clear();
  targets_.clear();
  pending_.clear();
  next_ = -1;
  time_ = nextTime_ = 0;
  current_ = bound_ ? bound_->defaultState : -1;
  if (!bound_) return;
  targets_.reserve(bound_->TrackCount());
  // Triggers start unset whatever default the controller gives them.
  for (const auto& p : bound_->parameters)
    values_.push_back({p.type == Type::Trigger ? 0.0f : p.defaultValue, 0});
}

void Animator::SetAsideRoom() {
  if (controller) values_.reserve(controller->parameters.size());
}

// An unknown name is logged and the current state goes on. Otherwise a running blend is dropped,
// parameters keep their values, and the new pose shows with the next Advance.
void Animator::Play(const std::string& state) {
  if (controller != bound_) Rebind();
  const int index = bound_ ? bound_->FindState(state) : -1;
  if (index < 0) {
    Report("state " + state, "no state \"" + state + "\" to play");
    return;
  }
  current_ = index;
  next_ = -1;
  time_ = 0;
}

void Animator::OnEnable() {
  // started_ makes the first enable bind even when the state is to be kept, since there is none
  // yet.
  if (!keepStateOnDisable || !started_) Rebind();
  started_ = true;
}

// ---------------------------------------------------------------- transitions

bool Animator::ExitTimeReached(const Controller::Transition& t, double before, double after) const {
  const Controller::State& s = bound_->states[static_cast<size_t>(current_)];
  // The playhead in cycles before and after the step. With exit time 0.75 in a looping state, a
  // step from 1.6 to 1.8 looks at ceil(0.85) + 0.75 = 1.75, which lies before 1.8, so it is
  // reached; from 1.8 to 1.9 the next one is 2.75 and it is not.
  const double length = ClipLength(s), from = before / length, to = after / length;
  // Like an event, the exit time is reached once the playhead has moved past it, so an
  // event at the same moment still fires. In a looping state an exit time below one
  // cycle comes round again every cycle.
  if (s.clip && s.clip->loop && t.exitTime < 1) return std::ceil(from - t.exitTime) + t.exitTime < to;
  // This stays true on later steps, so a transition whose conditions are met long after the exit
  // time can still be taken.
  return to > t.exitTime;
}

// A transition without conditions passes all_of, so its exit time alone decides, or nothing holds
// it back if it has none.
bool Animator::Allows(const Controller::Transition& t, double before, double after) const {
  if (t.hasExitTime && !ExitTimeReached(t, before, after)) return false;
  return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const Controller::Condition& c) {
    return Holds(c, values_[static_cast<size_t>(c.parameter)].number);
  });
}

void Animator::Begin(const Controller::Transition& t) {
  // Values are cleared only for the transition that is taken, so a trigger tested by one that was
  // refused stays set.
  for (const auto& c : t.conditions)
    if (c.mode == Mode::Trigger)
      values_[static_cast<size_t>(c.parameter)].number = 0;  // a trigger is used up
  // A cut switches at once and begins the destination at 0; the pose applied in the same step is
  // already the new state's. What follows therefore has a duration above 0, and ApplyPose can
  // divide by it.
  if (t.duration <= 0) {
    current_ = t.destination;
    time_ = 0;
    return;
  }
  next_ = t.destination;
  nextTime_ = 0;
  blend_ = 0;
  blendDuration_ = t.duration;
}

void Animator::TryTransitions(double before) {
  // Transitions from any state go before the state's own, and the first that is allowed wins, so
  // their order is their priority. Without the test for the current state, a condition that stays
  // true would restart that state on each step.
  for (const auto& t : bound_->anyState)
    if ((t.destination != current_ || t.canTransitionToSelf) && Allows(t, before, time_)) return Begin(t);
  for (const auto& t : bound_->states[static_cast<size_t>(current_)].transitions)
    if (Allows(t, before, time_)) return Begin(t);
}

// ---------------------------------------------------------------- playback

void Animator::Advance(float dt) {
  if (controller != bound_) Rebind();
  if (!bound_ || current_ < 0) return;
  // A switched-off cut-out character holds its animation too.
  if (const SkeletonRenderer* skeleton = OwnSkeleton(); skeleton && !skeleton->enabled()) return;
  const double step = static_cast<double>(dt) * std::max(speed, 0.0f);
  const auto& states = bound_->states;
  const double before = time_;
  time_ += step * states[static_cast<size_t>(current_)].speed;
  // Queued before any transition is tried, so events passed in this step still fire when the state
  // is left in it.
  QueueEvents(current_, before, time_);
  if (next_ >= 0) {
    const double nextBefore = nextTime_;
    nextTime_ += step * states[static_cast<size_t>(next_)].speed;
    QueueEvents(next_, nextBefore, nextTime_);
    // The blend runs on the animator's speed, not the state's: with dt 0.02, speed 2 and state
    // speed 0.5, the playhead moves 0.02 s and the blend 0.04 s.
    blend_ += static_cast<float>(step);
    if (blend_ >= blendDuration_) {
      // The destination has been playing during the blend, so its time is carried over instead of
      // starting again.
      current_ = std::exchange(next_, -1);
      time_ = nextTime_;
    }
  } else {
    // Transitions wait until a blend is over; a trigger set meanwhile stays set and can be used on
    // the next step.
    TryTransitions(before);
  }
  ApplyPose();
  // Comes last because handlers may play another state or exchange the controller, which would
  // pull bound_ and current_ away from the steps above.
  FireEvents();
}

void Animator::QueueEvents(int state, double from, double to) {
  if (const auto& clip = bound_->states[static_cast<size_t>(state)].clip)
    clip->ForEventsBetween(from, to, [&](const AnimationClip::Event& e) { pending_.push_back(&e); });
}

void Animator::ApplyPose() {
  // The current state is written in full first, as the base the next one blends from. If it puts x
  // at 2, the next wants 10 and blend_ is 0.1 of 0.4, the result is 2 + 8 * 0.25 = 4.
  ApplyClip(current_, time_, 1);
  if (next_ >= 0) ApplyClip(next_, nextTime_, std::clamp(blend_ / blendDuration_, 0.0f, 1.0f));
}

void Animator::ApplyClip(int state, double time, float weight) {
  const auto& clip = bound_->states[static_cast<size_t>(state)].clip;
  if (!clip) return;
  const double length = clip->length;
  // At 2.5 s a clip of 1 s is sampled at 0.5 when it loops and at its end, 1, when it does not.
  const float t = static_cast<float>(clip->loop ? std::fmod(time, length) : std::min(time, length));
  for (const auto& track : clip->tracks)
    if (GameObject* target = Target(track)) ApplyTrack(track, *target, t, weight);
}

void Animator::ApplyTrack(const AnimationClip::Track& track, GameObject& target, float t, float weight) {
  Transform& tf = target.transform();
  // Numbers blend from where the object is toward the clip; on/off values and sprites switch at once.
  switch (track.property) {
    // The weight is not looked at, so during a blend the next state's sprite shows from the first
    // step, over the current one's.
    case Property::Sprite:
      if (auto* r = target.GetComponent<SpriteRenderer>()) r->sprite = track.SampleSprite(t);
      break;
    case Property::Position: {
      const Vec3 now = tf.localPosition();
      Vec3 v = track.SampleVector(t);
      // A track keyed as [x, y] leaves the object's depth as it is.
      if (track.keepZ) v.z = now.z;
      tf.SetLocalPosition(now + (v - now) * weight);
      break;
    }
    case Property::Scale: {
      const Vec3 now = tf.localScale();
      Vec3 v = track.SampleVector(t);
      if (track.keepZ) v.z = now.z;
      tf.SetLocalScale(now + (v - now) * weight);
      break;
    }
    case Property::Rotation: {
      const float now = tf.localRotation();
      tf.SetLocalRotation(now + (track.SampleNumber(t) - now) * weight);
      break;
    }
    case Property::Active:
      target.SetActive(track.SampleNumber(t) != 0);
      break;
    case Property::Enabled:
      if (Component* c = ComponentOfType(target, *track.component))
        c->SetEnabled(track.SampleNumber(t) != 0);
      else
        Report("component " + track.path + track.component->name,
               "no " + track.component->name + " on \"" + target.name + "\" to switch");
      break;
  }
}

GameObject* Animator::Target(const AnimationClip::Track& track) {
  auto it = std::find_if(targets_.begin(), targets_.end(), [&](const auto& t) { return t.first == &track; });
  // A failed lookup is stored as well, so a missing child is searched for and reported once; one
  // added later is not picked up until the next Rebind.
  if (it == targets_.end()) {
    it = targets_.emplace(targets_.end(), &track, ChildByPath(gameObject(), track.path));
    if (!it->second) Report("path " + track.path, "no child \"" + track.path + "\" to animate");
  }
  return it->second.get();
}

const SkeletonRenderer* Animator::OwnSkeleton() {
  // The stored version starts at the highest value, so the first call does look.
  if (skeletonVersion_ != GameObject::hierarchyVersion()) {
    skeleton_ = GetComponent<SkeletonRenderer>();
    skeletonVersion_ = GameObject::hierarchyVersion();
  }
  return skeleton_.get();
}

void Animator::FireEvents() {
  if (pending_.empty()) return;
  // The handlers may change the controller; keep this one and its events alive meanwhile.
  const std::shared_ptr<AnimatorController> keep = bound_;
  // Swapping leaves pending_ empty for whatever the handlers cause to be queued, and both lists
  // keep their storage.
  firing_.swap(pending_);
  for (const AnimationClip::Event* e : firing_) {
    // A handler may have switched the object off; the remaining events are then dropped by the
    // clear below, not kept for later.
    if (!gameObject()->activeInHierarchy()) break;
    // The event's own argument is passed as it is: a copy would copy its text.
    EventArg objectArg;
    // When no object is found at the path, the event is still sent, with an argument made from
    // null.
    if (e->objectArgument) objectArg = EventArg(ChildByPath(gameObject(), e->objectPath));
    const EventArg& arg = e->objectArgument ? objectArg : e->argument;
    if (!gameObject()->SendMessage(e->operation, arg))
      Report("event " + e->operation,
             "no behaviour here has the operation \"" + e->operation + "\" for an event");
  }
  firing_.clear();
}
