/*
 * Turns registered components and loaded templates into the two documents of the Tiled editor.
 * Project reads a default instance of each component that has fields, ObjectTypes reads the
 * components of each built template, and both pass through Members, so a default and a template's
 * own value are encoded alike. The property type names must agree between the documents, as object
 * types refer to classes by name. Write gathers template problems first and leaves the disk
 * untouched if there are any.
 */
#include "engine/content/TiledProject.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/content/Assets.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Template.h"

namespace {

using nlohmann::json;

// Joining both names keeps equally named fields of two components apart. Project defines the enum
// under this text and Members refers to it, so both must go through here.
std::string EnumTypeName(const ComponentType& type, const FieldInfo& field) {
  return type.name + "." + field.name;
}

// %g keeps six significant digits and drops trailing zeros: 2.0 gives "2", 0.25 gives "0.25".
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Channels 0..1 as the editor's #AARRGGBB.
std::string EditorColor(const json& c) {
  // A missing or non-numeric channel counts as 1, so a colour of three numbers comes out opaque:
  // [1, 0.5, 0] becomes "#ffff8000". The clamp keeps the result within the two hex digits that the
  // buffer holds.
  auto channel = [&](size_t i) {
    const double v = i < c.size() && c[i].is_number() ? c[i].get<double>() : 1.0;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255)));
    return std::string(hex);
  };
  // Built by append: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&&.
  return std::string("#").append(channel(3)).append(channel(0)).append(channel(1)).append(channel(2));
}

// Vectors, assets, enums and the remaining kinds travel as strings, so EditorValue has to return
// text for them. An enum is told apart by the property type that Member adds.
const char* EditorType(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::Color:
      return "color";
    case FieldKind::ObjectRef:
      return "object";
    default:
      return "string";
  }
}

// A field's value as the editor shows it; the map loader reads it back the same way.
json EditorValue(FieldKind kind, const json& v) {
  switch (kind) {
    case FieldKind::Bool:
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::Text:
    case FieldKind::Enum:
      return v;
    case FieldKind::ObjectRef:
      return 0;  // references are set per map
    case FieldKind::Color:
      return EditorColor(v);
    case FieldKind::Vector2:
    case FieldKind::Vector3: {
      std::string text;
      // The numbers are joined with a comma and a space, [1, 2.5] giving "1, 2.5".
      for (auto& n : v) text.append(text.empty() ? "" : ", ").append(Number(n.get<double>()));
      return text;
    }
    case FieldKind::Asset:
      return v.is_string() ? v : json("");
    default:
      return v.dump();
  }
}

json Member(const FieldInfo& field, const std::string& propertyType, const json& value) {
  json m = {
      {"name", field.name}, {"type", EditorType(field.kind)}, {"value", EditorValue(field.kind, value)}};
  // The key is left out, not written empty, for a field with no named type.
  if (!propertyType.empty()) m["propertytype"] = propertyType;
  return m;
}

// Every field of the component with its value there.
json Members(const ComponentType& type, const Component& c) {
  json members = json::array();
  for (auto& f : type.fields)
    members.push_back(Member(f, f.kind == FieldKind::Enum ? EnumTypeName(type, f) : "", f.write(c)));
  return members;
}

}  // namespace

json TiledProject::Project() {
  json types = json::array();
  // One counter serves enums and classes, so no id repeats. A first component with two enum fields
  // takes 1 and 2 for them and 3 for its class.
  int id = 0;
  for (auto& name : ComponentRegistry::Names()) {
    const ComponentType* type = ComponentRegistry::Find(name);
    // ObjectTypes skips components without fields too; otherwise a template would refer to a class
    // that is not defined here.
    if (type->fields.empty()) continue;
    for (auto& f : type->fields)
      if (f.kind == FieldKind::Enum)
        types.push_back({{"id", ++id},
                         {"name", EnumTypeName(*type, f)},
                         {"type", "enum"},
                         {"storageType", "string"},
                         {"values", f.enumNames},
                         {"valuesAsFlags", false}});
    const auto defaults = type->create();
    types.push_back(
        {{"id", ++id}, {"name", name}, {"type", "class"}, {"members", Members(*type, *defaults)}});
  }
  return {{"automappingRulesFile", ""},          {"commands", json::array()},
          {"extensionsPath", "extensions"},      {"folders", {"."}},
          {"objectTypesFile", kObjectTypesFile}, {"propertyTypes", types}};
}

json TiledProject::ObjectTypes(std::string& problems) {
  json types = json::array();
  for (auto& path : ContentCheck::TemplatePaths(Assets::ContentRoot())) {
    std::string error;
    auto t = Assets::Get<Template>(path, error);
    // A template that did not load gets an empty result, so the test below can report the loading
    // error or the building error, whichever applies.
    auto built = t ? SceneLoader::BuildTemplate(*t) : SceneLoader::Result{};
    if (!t || !built.ok() || built.objects.empty()) {
      problems.append(t ? built.error : error).append("\n");
      continue;
    }
    json properties = json::array();
    // Only the first built object is read; components of the other objects do not appear in the
    // editor.
    for (auto& c : built.objects.front()->components()) {
      const ComponentType* type = c->type();
      if (!type || type->fields.empty()) continue;
      json value = json::object();
      // Flattens the member list to name and value pairs, since the types are already given by the
      // class in the project document.
      for (auto& m : Members(*type, *c)) value[m["name"].get<std::string>()] = m["value"];
      properties.push_back(
          {{"name", type->name}, {"type", "class"}, {"propertytype", type->name}, {"value", value}});
    }
    // Only the file name counts: "templates/crate.json" becomes "crate".
    const std::string name = std::filesystem::path(path).stem().string();
    types.push_back({{"name", name}, {"color", "#ffa0a0a4"}, {"properties", properties}});
  }
  return types;
}

// One space of indent and a final newline. Object keys come out sorted, so equal documents give
// equal text.
std::string TiledProject::Text(const json& doc) { return doc.dump(1) + "\n"; }

std::string TiledProject::Write() {
  std::string problems;
  const json objectTypes = ObjectTypes(problems);
  if (!problems.empty()) return problems;
  // With an error code the call does not throw; a folder that could not be made shows up as a
  // failed write below.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(Assets::FullPath(kObjectTypesFile)).parent_path(),
                                      ec);
  for (auto& [path, doc] :
       {std::pair<std::string, json>{kProjectFile, Project()}, {kObjectTypesFile, objectTypes}}) {
    // Binary mode keeps line ends as Text made them on every platform.
    std::ofstream out(Assets::FullPath(path), std::ios::binary);
    out << Text(doc);
    // A stream that did not open fails here as well. The project file comes first, so it may
    // already be replaced when the second one fails.
    if (!out) return Assets::FullPath(path).append(": cannot write the file");
  }
  return {};
}
