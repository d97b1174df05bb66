/*
 * Turns scene and template JSON into game objects in two passes: the first makes the objects,
 * attaches components and notes down their fields, the second reads the values once the file's ids
 * are known. Run drives a Builder through both and turns a failure into an error text with no
 * objects. A template used inside a file gets its own Builder, which finishes both passes before
 * its objects join the outer one, so the outer file's overrides land on top. Noted fields point
 * into the JSON, which must therefore outlive both passes.
 */
#include "platform/SceneLoader.h"

#include <fstream>
#include <map>
#include <set>

#include "platform/Assets.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Template.h"

namespace {

using nlohmann::json;

// A scene is depth 0 and its templates depth 1, so a chain of 16 templates loads and a 17th fails.
// This also ends a template that includes itself.
constexpr int kMaxTemplateDepth = 16;

// Thrown by Fail and caught in Run. It doesn't derive from std::exception, so it needs its own
// catch.
struct LoadError {
  std::string message;
};

// One file's worth of objects: ids resolve inside it only.
class Builder : public LoadContext {
 public:
  Builder(std::string file, int depth) : file_(std::move(file)), depth_(depth) {}

  // An unknown id gives null, not an error; the field's reader decides what that means.
  GameObject* ResolveObject(const std::string& id) override {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }

  // Builds one object entry (and its children) under parent.
  GameObject* BuildObject(const json& entry, const std::string& at, GameObject* parent) {
    if (!entry.is_object()) Fail(at, "expected an object");
    static const std::set<std::string> kKeys = {"id",       "name",  "tag",        "layer",    "active",
                                                "position", "rotation", "scale",   "components", "children",
                                                "template", "overrides", "survivesLoads"};
    for (auto& [key, v] : entry.items())
      if (!kKeys.count(key)) Fail(at + "/" + key, "unknown key \"" + key + "\"");

    // An instance arrives complete, so the header, components and children below add to or replace
    // what the template gave it. An id on this entry names the instance's root, while ids inside
    // the template stay with the inner Builder.
    GameObject* object = entry.contains("template") ? BuildInstance(entry, at) : NewObject();
    if (parent) object->transform().SetParent(&parent->transform(), false);
    if (entry.contains("id")) {
      const auto& id = entry["id"];
      if (!id.is_string()) Fail(at + "/id", "expected a text");
      if (!ids_.emplace(id.get<std::string>(), object).second)
        Fail(at + "/id", "duplicate id \"" + id.get<std::string>() + "\"");
    }
    ReadHeader(*object, entry, at);
    if (entry.contains("components")) ReadComponents(*object, entry["components"], at + "/components");
    if (entry.contains("overrides")) deferredOverrides_.push_back({object, &entry["overrides"], at + "/overrides"});
    if (entry.contains("children")) {
      const auto& children = entry["children"];
      if (!children.is_array()) Fail(at + "/children", "expected an array");
      for (size_t i = 0; i < children.size(); ++i)
        BuildObject(children[i], at + "/children/" + std::to_string(i), object);
    }
    return object;
  }

  // Sets all fields once every object of the file exists, so references resolve.
  void ResolveFields() {
    // These go first, so an override wins over a value that the same entry's components set.
    for (auto& d : deferredFields_) {
      auto error = d.field->read(*d.component, *d.value, *this);
      if (!error.empty()) Fail(d.at, error);
    }
    for (auto& o : deferredOverrides_) ApplyOverrides(*o.object, *o.overrides, o.at);
  }

  // Hands over ownership, so it comes after ResolveFields. Moving the unique_ptrs leaves the
  // objects at their addresses.
  std::vector<std::unique_ptr<GameObject>> TakeObjects() { return std::move(objects_); }

  // Builds texts such as "a.json: /objects/2/layer: layer must be 0 to 31"; an empty place is
  // shown as "/".
  [[noreturn]] void Fail(const std::string& at, const std::string& problem) const {
    throw LoadError{file_ + ": " + (at.empty() ? "/" : at) + ": " + problem};
  }

 private:
  // The pointers are borrowed: the component belongs to its object, the value to the JSON
  // document.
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

  // Objects live on the heap, so the returned pointer stays good when the vector grows.
  GameObject* NewObject() {
    objects_.push_back(std::make_unique<GameObject>());
    return objects_.back().get();
  }

  GameObject* BuildInstance(const json& entry, const std::string& at) {
    const auto& ref = entry["template"];
    if (!ref.is_string()) Fail(at + "/template", "expected a template path");
    if (depth_ >= kMaxTemplateDepth) Fail(at + "/template", "templates nest too deeply (does one include itself?)");
    std::string error;
    auto tpl = Assets::Get<Template>(ref.get<std::string>(), error);
    if (!tpl) Fail(at + "/template", error);
    // Errors inside the template name the template's own file and place, and pass through to the
    // outer Run unchanged.
    Builder inner(tpl->path, depth_ + 1);
    inner.BuildObject(tpl->object, "", nullptr);
    inner.ResolveFields();
    auto built = inner.TakeObjects();
    // An object is stored before its children, and a nested instance's objects are appended root
    // first, so the front one is the root.
    GameObject* root = built.front().get();
    for (auto& o : built) objects_.push_back(std::move(o));
    return root;
  }

  void ReadHeader(GameObject& o, const json& e, const std::string& at) {
    LoadContext& ctx = *this;
    // Picks the codec from the variable's type and leaves the variable alone when the key is
    // absent.
    auto read = [&](const char* key, auto& out) {
      if (!e.contains(key)) return;
      using T = std::remove_reference_t<decltype(out)>;
      auto error = FieldCodec<T>::Read(e[key], out, ctx);
      if (!error.empty()) Fail(at + "/" + key, error);
    };
    read("name", o.name);
    read("tag", o.tag);
    if (e.contains("layer")) o.SetLayer(ReadLayer(e["layer"], at + "/layer"));
    bool active = o.activeSelf();
    read("active", active);
    if (!active) o.SetActive(false);
    // Starting from the current values lets an instance that gives only "position" keep its
    // template's rotation and scale.
    Vec3 position = o.transform().localPosition(), scale = o.transform().localScale();
    float rotation = o.transform().localRotation();
    read("position", position);
    read("rotation", rotation);
    read("scale", scale);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalRotation(rotation);
    o.transform().SetLocalScale(scale);
    bool survives = o.survivesLoads();
    read("survivesLoads", survives);
    o.SetSurvivesLoads(survives);
  }

  int ReadLayer(const json& v, const std::string& at) {
    if (v.is_number_integer()) {
      const int layer = v.get<int>();
      if (layer < 0 || layer > 31) Fail(at, "layer must be 0 to 31");
      return layer;
    }
    if (v.is_string()) {
      // Names come from the running engine's layer list; with no engine a name counts as unknown,
      // while numbers still work.
      const int layer = Engine::Exists() ? Engine::Get().scenes().LayerIndex(v.get<std::string>()) : -1;
      if (layer < 0) Fail(at, "unknown layer \"" + v.get<std::string>() + "\"");
      return layer;
    }
    Fail(at, "expected a layer number or name");
  }

  void ReadComponents(GameObject& o, const json& list, const std::string& at) {
    if (!list.is_array()) Fail(at, "expected an array");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string cat = at + "/" + std::to_string(i);
      const auto& c = list[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        Fail(cat, "expected {\"type\": component name, fields...}");
      const ComponentType* type = ComponentRegistry::Find(c["type"].get<std::string>());
      if (!type) Fail(cat + "/type", "unknown component \"" + c["type"].get<std::string>() + "\"");
      auto component = type->create();
      // Taken before the object becomes the owner, because the unique_ptr is empty after the move.
      Component* raw = component.get();
      o.Attach(std::move(component));
      ReadFields(*raw, *type, c, cat, true);
    }
  }

  // Used for component entries, which carry a "type" key, and for overrides, which don't.
  // "enabled" is applied at once; other keys wait in deferredFields_ because they may refer to
  // objects not built yet.
  void ReadFields(Component& c, const ComponentType& type, const json& fields, const std::string& at,
                  bool hasTypeKey) {
    for (auto& [key, value] : fields.items()) {
      if (hasTypeKey && key == "type") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) Fail(at + "/enabled", "expected true or false");
        c.SetEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* field = type.FindField(key);
      if (!field) Fail(at + "/" + key, "unknown field \"" + key + "\" of " + type.name);
      deferredFields_.push_back({&c, field, &value, at + "/" + key});
    }
  }

  // "overrides": {"ComponentType": {field: value}} sets fields on a template instance.
  void ApplyOverrides(GameObject& o, const json& overrides, const std::string& at) {
    if (!overrides.is_object()) Fail(at, "expected an object of component names");
    for (auto& [typeName, fields] : overrides.items()) {
      const ComponentType* type = ComponentRegistry::Find(typeName);
      if (!type) Fail(at + "/" + typeName, "unknown component \"" + typeName + "\"");
      Component* target = nullptr;
      // The loop runs to the end, so with several components of one type the last is the target.
      for (auto& c : o.components())
        if (c->type() == type) target = c.get();
      if (!target) Fail(at + "/" + typeName, "the object has no " + typeName);
      if (!fields.is_object()) Fail(at + "/" + typeName, "expected an object of fields");
      // ResolveFields has already gone through the list, so the entries added here are read at
      // once. With 5 already there, two overrides become entries 5 and 6, and only those are read.
      const size_t first = deferredFields_.size();
      ReadFields(*target, *type, fields, at + "/" + typeName, false);
      for (size_t i = first; i < deferredFields_.size(); ++i) {
        auto error = deferredFields_[i].field->read(*target, *deferredFields_[i].value, *this);
        if (!error.empty()) Fail(deferredFields_[i].at, error);
      }
    }
  }

  std::string file_;
  int depth_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::map<std::string, GameObject*> ids_;
  std::vector<DeferredField> deferredFields_;
  std::vector<DeferredOverride> deferredOverrides_;
};

// When something throws, the Builder is destroyed on the way out with the objects it still owns,
// so a half-built scene never reaches the caller.
SceneLoader::Result Run(const std::string& file, int depth, const std::function<void(Builder&)>& build) {
  SceneLoader::Result result;
  try {
    Builder builder(file, depth);
    build(builder);
    builder.ResolveFields();
    result.objects = builder.TakeObjects();
  } catch (const LoadError& e) {
    result.objects.clear();
    result.error = e.message;
  } catch (const std::exception& e) {
    result.objects.clear();
    result.error = file + ": " + e.what();
  }
  return result;
}

}  // namespace

// Returns an empty text on success. Messages show the content path, not the full path on disk.
std::string ReadJsonFile(const std::string& fullPath, const std::string& path, nlohmann::json& out) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) return path + ": cannot open the file";
  try {
    out = json::parse(in);
  } catch (const json::parse_error& e) {
    return path + ": /: not valid JSON (" + e.what() + ")";
  }
  return {};
}

// The document only has to live through this call, since both passes finish inside it.
SceneLoader::Result SceneLoader::BuildSceneJson(const json& doc, const std::string& file) {
  return Run(file, 0, [&](Builder& b) {
    if (!doc.is_object()) b.Fail("", "expected a scene object {\"objects\": [...]}");
    for (auto& [key, v] : doc.items())
      if (key != "objects") b.Fail("/" + key, "unknown key \"" + key + "\"");
    if (!doc.contains("objects") || !doc["objects"].is_array()) b.Fail("/objects", "expected an array");
    const auto& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i) b.BuildObject(objects[i], "/objects/" + std::to_string(i), nullptr);
  });
}

SceneLoader::Result SceneLoader::BuildScene(const std::string& path) {
  // A refused path is reported before a file is opened.
  if (!Assets::IsSafePath(path)) return {{}, path + ": bad content path"};
  json doc;
  if (auto error = ReadJsonFile(Assets::FullPath(path), path, doc); !error.empty()) return {{}, error};
  return BuildSceneJson(doc, path);
}

SceneLoader::Result SceneLoader::BuildTemplate(const Template& original) {
  // Depth 1 matches a template used directly by a scene, so the nesting limit falls at the same
  // place.
  return Run(original.path, 1, [&](Builder& b) { b.BuildObject(original.object, "", nullptr); });
}
