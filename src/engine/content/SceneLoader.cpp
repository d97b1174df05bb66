/*
 * Turns parsed JSON into game objects in two passes: the first creates objects, ids, headers and
 * components, the second sets component fields and then overrides, so a field can point to an
 * object further down the file. Each template instance is built by an inner Builder with its own
 * ids, which shares the error list and the budget with the outer one and hands over its finished
 * objects. Between the passes only pointers to the JSON are kept, so the document must outlive
 * ResolveFields. Run drives both passes and drops the objects once a problem has been noted.
 */
#include "engine/content/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/content/Assets.h"
#include "engine/content/TiledMap.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"

namespace {

using nlohmann::json;

// A scene's builder has depth 0 and each template inside goes one deeper, so depths 1 to 16 are
// built and a template named at depth 16 is refused.
constexpr int kMaxTemplateDepth = 16;
// Far beyond any level, and small enough that the physics stays finite.
constexpr NumberRange kPositionRange{-1e6, 1e6};
constexpr NumberRange kScaleRange{-1e4, 1e4};

// Bounds on one load, templates included: the stack of nested objects (the web page's
// is small) and the copies that templates including each other multiply.
constexpr int kMaxNesting = 64;
// Entries are counted, not objects: an entry that uses a template counts once itself and once more
// for the template's root.
constexpr int kMaxObjects = 50000;

// A problem that leaves nothing sensible to read further in the file.
struct LoadError {};

// What one load has used so far, shared by the builders of its templates.
struct LoadBudget {
  int objects = 0;
  int nesting = 0;
};

// One file's worth of objects: ids resolve inside it only. Problems are collected so
// that one load lists them all; any problem discards the whole result.
class Builder : public LoadContext {
 public:
  Builder(std::string file, int depth, std::vector<std::string>& errors, LoadBudget& budget)
      : file_(std::move(file)), depth_(depth), errors_(errors), budget_(budget) {}

  GameObject* ResolveObject(const std::string& id) override {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }

  // Builds one object entry (and its children) under parent.
  void BuildObject(const json& entry, const std::string& at, GameObject* parent) {
    if (!entry.is_object()) return Report(at, "expected an object");
    // Checked before the count goes up, so level 64 is still built and level 65 is refused. The
    // entry is left out with its children, but its siblings are still read.
    if (budget_.nesting >= kMaxNesting)
      return Report(at, "objects nest too deeply (more than " + std::to_string(kMaxNesting) + " levels)");
    // This one throws instead of reporting: templates that multiply would otherwise go on for as
    // long as there are entries to build, with a message for each.
    if (++budget_.objects > kMaxObjects)
      Fail(at, "more than " + std::to_string(kMaxObjects) + " objects (do templates include each other?)");
    ++budget_.nesting;
    BuildEntry(entry, at, parent);
    --budget_.nesting;
  }

  // Sets all fields once every object of the file exists, so references resolve.
  void ResolveFields() {
    // Fields go first so that an override wins over a value from the same entry's components.
    // Fields inside a template were already set by its own builder.
    ReadDeferredFields(0);
    for (auto& o : deferredOverrides_) ApplyOverrides(*o.object, *o.overrides, o.at);
  }

  std::vector<std::unique_ptr<GameObject>> TakeObjects() { return std::move(objects_); }

  void Report(const std::string& at, const std::string& problem) const {
    errors_.push_back(file_ + ": " + (at.empty() ? "/" : at) + ": " + problem);
  }
  [[noreturn]] void Fail(const std::string& at, const std::string& problem) const {
    Report(at, problem);
    throw LoadError{};
  }

 private:
  void BuildEntry(const json& entry, const std::string& at, GameObject* parent) {
    static const std::set<std::string> kKeys = {
        "id",    "name",       "tag",      "layer",    "active",    "position",     "rotation",
        "scale", "components", "children", "template", "overrides", "survivesLoads"};
    for (auto& [key, v] : entry.items())
      if (!kKeys.count(key)) Report(at + "/" + key, "unknown key \"" + key + "\"");

    GameObject* object =
        entry.contains("template") ? BuildInstance(entry["template"], at + "/template") : nullptr;
    // A failed template still gets a plain object, so the rest of the entry is checked and its
    // problems are listed in the same load.
    if (!object) object = NewObject();
    if (parent) object->transform().SetParent(&parent->transform(), false);
    // Names the instance's root for this file. Ids inside the template stay with the inner builder
    // and cannot be reached from here.
    if (entry.contains("id")) ReadId(*object, entry["id"], at + "/id");
    ReadHeader(*object, entry, at);
    if (entry.contains("components")) ReadComponents(*object, entry["components"], at + "/components");
    if (entry.contains("overrides"))
      deferredOverrides_.push_back({object, &entry["overrides"], at + "/overrides"});
    if (!entry.contains("children")) return;
    const auto& children = entry["children"];
    if (!children.is_array()) return Report(at + "/children", "expected an array");
    for (size_t i = 0; i < children.size(); ++i)
      BuildObject(children[i], at + "/children/" + std::to_string(i), object);
  }

  // A field value waiting for the second pass. The pointers own nothing: the component belongs to
  // its object, the value to the JSON document.
  struct DeferredField {
    Component* component;
    const FieldInfo* field;
    const json* value;
    std::string at;
  };
  struct DeferredOverride {
    GameObject* object;
    const json* overrides;
    std::string at;
  };

  GameObject* NewObject() {
    objects_.push_back(std::make_unique<GameObject>());
    return objects_.back().get();
  }

  // The copied template's root, or nullptr when the template cannot be used.
  GameObject* BuildInstance(const json& ref, const std::string& at) {
    if (!ref.is_string()) return Report(at, "expected a template path"), nullptr;
    if (depth_ >= kMaxTemplateDepth)
      return Report(at, "templates nest too deeply (does one include itself?)"), nullptr;
    std::string error;
    auto tpl = Assets::Get<Template>(ref.get<std::string>(), error);
    if (!tpl) return Report(at, error), nullptr;
    Builder inner(tpl->path, depth_ + 1, errors_, budget_);
    inner.BuildObject(tpl->object, "", nullptr);
    // Must run while tpl holds the JSON, and before the ids are gone with inner. References within
    // a copy thus lead to objects of that same copy.
    inner.ResolveFields();
    auto built = inner.TakeObjects();
    if (built.empty()) return nullptr;
    // The root comes first because BuildEntry makes an object before it goes on to the children.
    GameObject* root = built.front().get();
    for (auto& o : built) objects_.push_back(std::move(o));
    return root;
  }

  void ReadId(GameObject& object, const json& id, const std::string& at) {
    if (!id.is_string()) return Report(at, "expected a text");
    if (!ids_.emplace(id.get<std::string>(), &object).second)
      Report(at, "duplicate id \"" + id.get<std::string>() + "\"");
  }

  // Each value starts from what the object holds, so a key that is absent leaves an instance with
  // its template's setting.
  void ReadHeader(GameObject& o, const json& e, const std::string& at) {
    LoadContext& ctx = *this;
    auto read = [&](const char* key, auto& out) {
      if (!e.contains(key)) return;
      using T = std::remove_reference_t<decltype(out)>;
      auto error = FieldCodec<T>::Read(e[key], out, ctx);
      if (!error.empty()) Report(at + "/" + key, error);
    };
    read("name", o.name);
    read("tag", o.tag);
    if (e.contains("layer")) o.SetLayer(ReadLayer(e["layer"], at + "/layer"));
    bool active = o.activeSelf();
    read("active", active);
    o.SetActive(active);
    Vec3 position = o.transform().localPosition(), scale = o.transform().localScale();
    float rotation = o.transform().localRotation();
    read("position", position);
    read("rotation", rotation);
    read("scale", scale);
    // Both are checked even without a key in the entry. A value out of range is still set below,
    // but the load is then discarded.
    InRange(position, kPositionRange, at + "/position");
    InRange(scale, kScaleRange, at + "/scale");
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalRotation(rotation);
    o.transform().SetLocalScale(scale);
    bool survives = o.survivesLoads();
    read("survivesLoads", survives);
    o.SetSurvivesLoads(survives);
  }

  void InRange(const Vec3& v, NumberRange range, const std::string& at) const {
    // One message per vector is enough: (2e6, 3e6, 0) as a position gives only "must be -1000000
    // to 1000000, got 2000000".
    for (float c : {v.x, v.y, v.z})
      if (auto error = range.Check(c); !error.empty()) return Report(at, error);
  }

  int ReadLayer(const json& v, const std::string& at) const {
    if (v.is_number_integer()) {
      const int64_t layer = v.get<int64_t>();
      if (layer >= 0 && layer <= 31) return static_cast<int>(layer);
      return Report(at, "layer must be 0 to 31"), 0;
    }
    if (!v.is_string()) return Report(at, "expected a layer number or name"), 0;
    const int layer = Engine::Exists() ? Engine::Get().scenes().LayerIndex(v.get<std::string>()) : -1;
    if (layer < 0) return Report(at, "unknown layer \"" + v.get<std::string>() + "\""), 0;
    return layer;
  }

  void ReadComponents(GameObject& o, const json& list, const std::string& at) {
    if (!list.is_array()) return Report(at, "expected an array");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string cat = at + "/" + std::to_string(i);
      const auto& c = list[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        Report(cat, "expected {\"type\": component name, fields...}");
        continue;
      }
      const ComponentType* type = ComponentRegistry::Find(c["type"].get<std::string>());
      if (!type) {
        Report(cat + "/type", "unknown component \"" + c["type"].get<std::string>() + "\"");
        continue;
      }
      auto component = type->create();
      Component* raw = component.get();
      o.Attach(std::move(component));
      ReadFields(*raw, *type, c, cat, true);
    }
  }

  // Sets enabled at once, as it needs no other object, and queues the other fields with their
  // places. hasTypeKey is false for overrides, where the type name is the key outside the fields,
  // so a "type" in there is looked up like a field.
  void ReadFields(Component& c, const ComponentType& type, const json& fields, const std::string& at,
                  bool hasTypeKey) {
    for (auto& [key, value] : fields.items()) {
      if (hasTypeKey && key == "type") continue;
      if (key == "enabled") {
        if (value.is_boolean())
          c.SetEnabled(value.get<bool>());
        else
          Report(at + "/enabled", "expected true or false");
        continue;
      }
      const FieldInfo* field = type.FindField(key);
      if (!field)
        Report(at + "/" + key, "unknown field \"" + key + "\" of " + type.name);
      else
        deferredFields_.push_back({&c, field, &value, at + "/" + key});
    }
  }

  // first lets overrides read only what they have just queued. With 10 fields from the file, the
  // first override of 2 fields starts at 10; starting at 0 would read the old values again over
  // earlier overrides.
  void ReadDeferredFields(size_t first) {
    for (size_t i = first; i < deferredFields_.size(); ++i) {
      const auto& d = deferredFields_[i];
      auto error = d.field->read(*d.component, *d.value, *this);
      if (!error.empty()) Report(d.at, error);
    }
  }

  // "overrides": {"ComponentType": {field: value}} sets fields on a template instance.
  void ApplyOverrides(GameObject& o, const json& overrides, const std::string& at) {
    if (!overrides.is_object()) return Report(at, "expected an object of component names");
    for (auto& [typeName, fields] : overrides.items()) {
      const std::string tat = at + "/" + typeName;
      const ComponentType* type = ComponentRegistry::Find(typeName);
      Component* target = nullptr;
      // With several components of the type, the last in the list becomes the target. An unknown
      // type leaves target null, which the check further down relies on.
      for (auto& c : o.components())
        if (type && c->type() == type) target = c.get();
      if (!type)
        Report(tat, "unknown component \"" + typeName + "\"");
      else if (!target)
        Report(tat, "the object has no " + typeName);
      else if (!fields.is_object())
        Report(tat, "expected an object of fields");
      if (!target || !fields.is_object()) continue;
      const size_t first = deferredFields_.size();
      ReadFields(*target, *type, fields, tat, false);
      ReadDeferredFields(first);
    }
  }

  std::string file_;
  int depth_;
  std::vector<std::string>& errors_;
  LoadBudget& budget_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::map<std::string, GameObject*> ids_;
  std::vector<DeferredField> deferredFields_;
  std::vector<DeferredOverride> deferredOverrides_;
};

// Runs both passes even when build has reported problems, so field problems appear in the same
// list. The budget is made here, hence one per load.
SceneLoader::Result Run(const std::string& file, int depth, const std::function<void(Builder&)>& build) {
  SceneLoader::Result result;
  try {
    LoadBudget budget;
    Builder builder(file, depth, result.errors, budget);
    build(builder);
    builder.ResolveFields();
    result.objects = builder.TakeObjects();
  } catch (const LoadError&) {
  } catch (const std::exception& e) {
    // LoadError needs nothing more, since Fail has already reported it; other exceptions do not
    // name the content file, so it is added here.
    result.errors.push_back(file + ": " + e.what());
  }
  if (!result.errors.empty()) {
    result.objects.clear();
    result.error = result.errors.front();
  }
  return result;
}

}  // namespace

std::string ReadJsonFile(const std::string& fullPath, const std::string& path, nlohmann::json& out) {
  std::error_code ec;
  // On Linux a folder opens as a stream and fails only on reading, which would end in a misleading
  // JSON message.
  if (std::filesystem::is_directory(fullPath, ec)) return path + ": is a folder, not a file";
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) return path + ": cannot open the file";
  try {
    out = json::parse(in);
  } catch (const json::exception& e) {  // syntax errors and numbers beyond a double's range alike
    return path + ": /: not valid JSON (" + e.what() + ")";
  }
  return {};
}

SceneLoader::Result SceneLoader::BuildSceneJson(const json& doc, const std::string& file) {
  return Run(file, 0, [&](Builder& b) {
    if (!doc.is_object()) b.Fail("", "expected a scene object {\"objects\": [...]}");
    for (auto& [key, v] : doc.items())
      if (key != "objects") b.Report("/" + key, "unknown key \"" + key + "\"");
    if (!doc.contains("objects") || !doc["objects"].is_array()) b.Fail("/objects", "expected an array");
    const auto& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
      b.BuildObject(objects[i], "/objects/" + std::to_string(i), nullptr);
  });
}

SceneLoader::Result SceneLoader::BuildScene(const std::string& path, const std::string& namedAt) {
  auto failed = [&](std::string error) {
    if (!namedAt.empty()) error += " (named at " + namedAt + ")";
    Result r;
    r.error = error;
    r.errors = {std::move(error)};
    return r;
  };
  if (!Assets::IsSafePath(path)) return failed(path + ": bad content path");
  // The size test keeps compare from starting before the text: for "map.tmj" it starts at 3, and a
  // bare ".tmj" is not taken as a map.
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".tmj") == 0) return TiledMap::Build(path);
  json doc;
  if (auto error = ReadJsonFile(Assets::FullPath(path), path, doc); !error.empty()) return failed(error);
  return BuildSceneJson(doc, path);
}

SceneLoader::Result SceneLoader::BuildTemplate(const Template& original) {
  return Run(original.path, 1, [&](Builder& b) {
    if (!original.object.is_object()) b.Fail("", "expected an object");
    b.BuildObject(original.object, "", nullptr);
  });
}
