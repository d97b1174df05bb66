/*
 * Turns a clip's JSON into keyed tracks and timed events, and samples those tracks at a given
 * time. Load parses a file and passes the document to FromJson, where a ClipReader fills a new
 * clip inside JsonReader::Run; a failed check yields null and the reason in error. Tracks are read
 * first, then events, then length and loop, because the last two take their defaults from what was
 * read before them. A track holds one value per entry in times, in the list that suits its
 * property, so the Sample functions can use one index for both.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/content/JsonReader.h"
#include "engine/content/NumberRange.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EventArgJson.h"
#include "engine/render/SpriteSheet.h"

namespace {

using nlohmann::json;
using Property = AnimationClip::Property;

// A clip keyed at one moment still lasts a frame, so cycles and exit times stay finite.
constexpr float kShortestClip = 1.0f / 60;

// The property names as the JSON spells them. A new property needs an entry here, a case in
// ReadValue and one in Animator::ApplyTrack.
const std::vector<std::pair<std::string, Property>> kProperties = {
    {"sprite", Property::Sprite}, {"position", Property::Position}, {"rotation", Property::Rotation},
    {"scale", Property::Scale},   {"active", Property::Active},     {"enabled", Property::Enabled}};

// Index of the last key at or before t (0 before the first).
size_t KeyAt(const std::vector<float>& times, float t) {
  // Finds the first key later than t and steps back one. With keys at 0, 0.5, 0.5 and 1, t = 0.5
  // gives index 2: of two keys at the same moment the later one counts, which lets a track jump.
  const auto it = std::upper_bound(times.begin(), times.end(), t);
  return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

// Blend weight between key i and the next one.
float Between(const AnimationClip::Track& track, size_t i, float t) {
  // Weight 0 also covers the last key, so a caller that reads key i + 1 only for a positive weight
  // stays inside the list.
  if (track.step || i + 1 >= track.times.size()) return 0;
  const float span = track.times[i + 1] - track.times[i];
  // Keys at 1 and 3 give 0.25 at t = 1.5. Before the first key the fraction is negative and clamps
  // to 0, which holds the first value; two keys at one time have no span to divide by.
  return span > 0 ? std::clamp((t - track.times[i]) / span, 0.0f, 1.0f) : 1.0f;
}

// Fills a single clip: the sheet fields gather over its tracks and are not reset. It keeps
// references, so the JsonReader and the clip must outlive it.
class ClipReader {
 public:
  ClipReader(const JsonReader& r, AnimationClip& clip) : r_(r), clip_(clip) {}

  void Read(const json& j, const std::string& at) {
    r_.OnlyKeys(j, at, {"length", "loop", "tracks", "events"});
    const json& tracks = r_.Array(j, "tracks", at, false);
    for (size_t i = 0; i < tracks.size(); ++i) ReadTrack(tracks[i], at + "/tracks/" + std::to_string(i));
    float end = 0;
    for (const auto& t : clip_.tracks) end = std::max(end, t.times.back());
    const json& events = r_.Array(j, "events", at, false);
    for (size_t i = 0; i < events.size(); ++i) ReadEvent(events[i], at + "/events/" + std::to_string(i));
    for (const auto& e : clip_.events) end = std::max(end, e.time);
    // The default length reaches the last key or event, or the end of the longest sheet animation.
    // Four frames at 8 fps have their last key at 0.375 s but play for 0.5 s, so the keys alone
    // would cut the last frame short.
    clip_.length = std::max(kShortestClip, std::max(end, sheetLength_));
    if (j.contains("length")) {
      clip_.length = r_.Number(j, "length", at, clip_.length, kShortestClip);
      // This runs before the sort, while i is still the event's place in the JSON that the message
      // points to. Keys past a stated length are accepted; they are just not reached.
      for (size_t i = 0; i < clip_.events.size(); ++i)
        if (clip_.events[i].time > clip_.length)
          r_.Fail(at + "/events/" + std::to_string(i) + "/time", "after the end of the clip");
    }
    // Without its own "loop" a clip loops as soon as one of its sheet animations does.
    clip_.loop = r_.Bool(j, "loop", at, sheetLoops_);
    // A stable sort keeps events of the same time in the order they were written, which is also
    // the order they are queued in.
    std::stable_sort(clip_.events.begin(), clip_.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
  }

 private:
  Property ReadProperty(const json& t, const std::string& at) {
    const json& p = r_.Require(t, "property", at);
    // A property that is not a string matches nothing here and gets the same message as an unknown
    // name.
    for (auto& [name, value] : kProperties)
      if (p.is_string() && p.get<std::string>() == name) return value;
    r_.Fail(at + "/property", "expected sprite, position, rotation, scale, active or enabled");
  }

  void ReadTrack(const json& t, const std::string& at) {
    r_.OnlyKeys(t, at, {"path", "property", "component", "step", "keys", "animation"});
    AnimationClip::Track track;
    track.property = ReadProperty(t, at);
    if (t.contains("path") && !t["path"].is_string())
      r_.Fail(at + "/path", "expected a child path such as \"Arm/Hand\"");
    track.path = t.value("path", "");
    track.step = r_.Bool(t, "step", at, false);
    if (track.property == Property::Enabled) {
      const std::string name = r_.Text(t, "component", at);
      // The name is resolved while loading, so a misspelt component fails the clip here and
      // playback can use the pointer without a check.
      track.component = ComponentRegistry::Find(name);
      if (!track.component) r_.Fail(at + "/component", "unknown component \"" + name + "\"");
    } else if (t.contains("component")) {
      r_.Fail(at + "/component", "only an \"enabled\" track names a component");
    }
    if (t.contains("animation")) {
      if (track.property != Property::Sprite || t.contains("keys"))
        r_.Fail(at + "/animation", "a sheet animation replaces the keys of a sprite track");
      ReadSheetAnimation(t["animation"], at + "/animation", track);
    } else {
      const json& keys = r_.Array(t, "keys", at, true);
      if (keys.empty()) r_.Fail(at + "/keys", "expected at least one [time, value] key");
      for (size_t i = 0; i < keys.size(); ++i) ReadKey(keys[i], at + "/keys/" + std::to_string(i), track);
    }
    clip_.tracks.push_back(std::move(track));
  }

  // Adds one time and one value, keeping the two lists the same length. Equal times are allowed,
  // decreasing ones are not, since KeyAt's binary search needs sorted times.
  void ReadKey(const json& k, const std::string& at, AnimationClip::Track& track) {
    if (!k.is_array() || k.size() != 2 || !IsFloat(k[0])) r_.Fail(at, "expected [time, value]");
    const float time = k[0].get<float>();
    if (time < 0 || (!track.times.empty() && time < track.times.back()))
      r_.Fail(at + "/0", "key times must be 0 or more and not decrease");
    track.times.push_back(time);
    ReadValue(k[1], at + "/1", track);
  }

  void ReadValue(const json& v, const std::string& at, AnimationClip::Track& track) {
    switch (track.property) {
      case Property::Sprite: {
        if (!v.is_string()) r_.Fail(at, "expected a sprite such as \"sprites/hero.json#hero_idle_0\"");
        std::string error;
        auto sprite = Assets::Get<Sprite>(v.get<std::string>(), error);
        if (!sprite) r_.Fail(at, error);
        track.sprites.push_back(sprite);
        break;
      }
      case Property::Position:
      case Property::Scale: {
        const bool flat = v.is_array() && v.size() == 2;
        if (!v.is_array() || v.size() < 2 || v.size() > 3 || !IsFloat(v[0]) || !IsFloat(v[1]) ||
            (!flat && !IsFloat(v[2])))
          r_.Fail(at, "expected [x, y] or [x, y, z]");
        // The first key settles whether the track has two or three values. After [1, 2], a key [1,
        // 2, 3] is refused, because keepZ holds for the whole track; the 0 stored as z of a flat
        // key is replaced by the object's own z when applied.
        if (track.vectors.empty()) track.keepZ = flat;
        if (track.keepZ != flat) r_.Fail(at, "every key of a track has the same number of values");
        track.vectors.push_back({v[0].get<float>(), v[1].get<float>(), flat ? 0.0f : v[2].get<float>()});
        break;
      }
      case Property::Rotation:
        if (!IsFloat(v)) r_.Fail(at, "expected degrees");
        track.numbers.push_back(v.get<float>());
        break;
      case Property::Active:
      case Property::Enabled:
        if (!v.is_boolean()) r_.Fail(at, "expected true or false");
        track.numbers.push_back(v.get<bool>() ? 1.0f : 0.0f);
        // Overrides "step" in the JSON: a blended 0.5 would count as on, because the value is
        // tested against 0.
        track.step = true;
        break;
    }
  }

  // "sprites/<sheet>.json#<animation>": one key per frame at the sheet's frame rate.
  void ReadSheetAnimation(const json& v, const std::string& at, AnimationClip::Track& track) {
    // Anything but a string becomes "", which has no '#' and so fails with the same message.
    const std::string ref = v.is_string() ? v.get<std::string>() : std::string();
    const auto hash = ref.find('#');
    if (hash == std::string::npos) r_.Fail(at, "expected \"sprites/<sheet>.json#<animation>\"");
    std::string error;
    auto sheet = Assets::Get<SpriteSheet>(ref.substr(0, hash), error);
    if (!sheet) r_.Fail(at, error);
    const SpriteSheet::Animation* anim = sheet->FindAnimation(ref.substr(hash + 1));
    if (!anim) r_.Fail(at, sheet->path + " has no animation \"" + ref.substr(hash + 1) + "\"");
    for (size_t i = 0; i < anim->frames.size(); ++i) {
      // At 10 fps frame 3 is keyed at 0.3 s.
      track.times.push_back(static_cast<float>(i) / anim->fps);
      track.sprites.push_back(anim->frames[i]);
    }
    sheetLength_ = std::max(sheetLength_, static_cast<float>(anim->frames.size()) / anim->fps);
    sheetLoops_ = sheetLoops_ || anim->loop;
  }

  void ReadEvent(const json& e, const std::string& at) {
    r_.OnlyKeys(e, at, {"time", "operation", "float", "int", "text", "asset", "object"});
    AnimationClip::Event event;
    event.time = r_.Number(e, "time", at, 0, 0);
    event.operation = r_.Text(e, "operation", at);
    if (auto problem = ReadEventArgument(e, event.argument); !problem.empty()) r_.FailBelow(at, problem);
    if (e.contains("object")) {
      if (!e["object"].is_string())
        r_.Fail(at + "/object", "expected a child path (\"\" is the animated object)");
      // A flag of its own is needed because an empty path is valid and means the animated object.
      // The path is looked up when the event fires, not here.
      event.objectArgument = true;
      event.objectPath = e["object"].get<std::string>();
    }
    clip_.events.push_back(std::move(event));
  }

  const JsonReader& r_;
  AnimationClip& clip_;
  float sheetLength_ = 0;
  bool sheetLoops_ = false;
};

}  // namespace

Vec3 AnimationClip::Track::SampleVector(float t) const {
  const size_t i = KeyAt(times, t);
  const float w = Between(*this, i, t);
  // Returning here keeps the read of key i + 1 from running past the last key.
  if (w <= 0) return vectors[i];
  const Vec3 a = vectors[i], b = vectors[i + 1];
  return a + (b - a) * w;
}

float AnimationClip::Track::SampleNumber(float t) const {
  const size_t i = KeyAt(times, t);
  const float w = Between(*this, i, t);
  // Rotation blends as a plain number, so halfway from 350 to 10 degrees is 180, not 0.
  return w <= 0 ? numbers[i] : numbers[i] + (numbers[i + 1] - numbers[i]) * w;
}

// Sprites do not blend: the last key reached holds until the next. The reference points into the
// track and lives no longer than it.
const std::shared_ptr<Sprite>& AnimationClip::Track::SampleSprite(float t) const {
  return sprites[KeyAt(times, t)];
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& j, const std::string& file,
                                                       const std::string& at, std::string& error) {
  auto clip = std::make_shared<AnimationClip>();
  clip->path = at.empty() ? file : file + "#" + at;
  const JsonReader reader(file);
  ClipReader read(reader, *clip);
  // A clip that failed halfway is dropped, so callers get a fully read clip or null.
  return JsonReader::Run([&] { read.Read(j, at); }, error) ? clip : nullptr;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& fullPath, const std::string& path,
                                                   std::string& error) {
  json doc;
  if (error = ReadJsonFile(fullPath, path, doc); !error.empty()) return nullptr;
  return FromJson(doc, path, "", error);
}
