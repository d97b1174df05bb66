#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/EventArg.h"
#include "engine/core/Vec.h"
#include "engine/render/Sprite.h"

struct ComponentType;

// Keyed values over time for the animated object and its children, and events that call
// a public operation by name. A clip lives in its own file (animations/<name>.json) or
// inline in a controller; the format is documented in content/README.md.
class AnimationClip {
 public:
  enum class Property { Sprite, Position, Rotation, Scale, Active, Enabled };

  struct Track {
    std::string path;  // child names from the animated object, "/"-separated; "" is itself
    Property property = Property::Position;
    const ComponentType* component = nullptr;  // Enabled: whose enabled flag
    bool step = false;                         // numbers hold until the next key instead of blending
    bool keepZ = false;                        // position or scale keyed as [x, y]
    std::vector<float> times;
    std::vector<Vec3> vectors;   // Position, Scale
    std::vector<float> numbers;  // Rotation; Active and Enabled as 0 or 1
    std::vector<std::shared_ptr<Sprite>> sprites;

    Vec3 SampleVector(float t) const;
    float SampleNumber(float t) const;
    const std::shared_ptr<Sprite>& SampleSprite(float t) const;
  };

  struct Event {
    float time = 0;
    std::string operation;
    EventArg argument;
    bool objectArgument = false;  // the argument is the object at objectPath
    std::string objectPath;
  };

  std::string path;  // for messages: the file, plus "#name" for an inline clip
  float length = 1;  // seconds
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<Event> events;  // sorted by time

  // Calls f for each event whose time falls in [from, to) of a playhead that runs on
  // past the end (looping clips repeat their events each cycle, others fire them once).
  template <class F>
  void ForEventsBetween(double from, double to, F&& f) const;

  static std::shared_ptr<AnimationClip> Load(const std::string& fullPath, const std::string& path,
                                             std::string& error);
  // at is the JSON path of the clip inside file, for messages.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, const std::string& file,
                                                 const std::string& at, std::string& error);
};

template <class F>
void AnimationClip::ForEventsBetween(double from, double to, F&& f) const {
  if (events.empty() || to <= from || length <= 0) return;
  const long first = loop ? static_cast<long>(from / length) : 0;
  const long last = loop ? static_cast<long>(to / length) : 0;
  for (long cycle = first; cycle <= last; ++cycle)
    for (const Event& e : events) {
      const double at = static_cast<double>(cycle) * length + e.time;
      if (at >= from && at < to) f(e);
    }
}
