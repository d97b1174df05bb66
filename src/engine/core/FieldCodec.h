/*
 * Converts designer fields between C++ values and JSON, with the field's type picking the codec at
 * compile time; using a type that has none does not compile. Read checks the JSON before it
 * accepts a value and reports a problem as text, so an empty string means success. Lists hand each
 * element to the codec of the element type and put its position in front of any error, which lets
 * lists nest. Object references are resolved through the LoadContext and assets through Assets,
 * while the plain value codecs need nothing but the JSON.
 */
#pragma once
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/LoadContext.h"
#include "engine/content/NumberRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

// Names of an enumeration's members, for content and for "the name as text".
// Specialise EnumNames<E>::Get() next to the enumeration.
template <class E>
struct EnumNames;

// Searches the names in the order Get() gives them, so the first name wins where two share a
// value. A value without a name comes out as its number in text, such as "7".
template <class E>
std::string EnumToString(E value) {
  for (auto& [name, v] : EnumNames<E>::Get())
    if (v == value) return name;
  return std::to_string(static_cast<int>(value));
}

// What a designer field holds, for tools that offer fields to a designer (the map
// editor's property types). Codecs without a kKind count as Other: JSON as written.
enum class FieldKind { Bool, Int, Float, Text, Vector2, Vector3, Color, Enum, ObjectRef, Asset, List, Other };

// How a designer field is read from content. Read returns an error text, empty on success.
template <class T, class Enable = void>
struct FieldCodec;

namespace fieldcodec {
inline std::string TypeName(const nlohmann::json& j) { return j.type_name(); }
// Builds the shared wording for a wrong kind: Expected("a text", j) with j holding 5 gives
// "expected a text, got number".
inline std::string Expected(const char* what, const nlohmann::json& j) {
  return std::string("expected ") + what + ", got " + TypeName(j);
}
}  // namespace fieldcodec

template <>
struct FieldCodec<bool> {
  static constexpr FieldKind kKind = FieldKind::Bool;
  static std::string Read(const nlohmann::json& j, bool& out, LoadContext&) {
    // Numbers are not taken as truth values: 0 and 1 are refused.
    if (!j.is_boolean()) return fieldcodec::Expected("true or false", j);
    out = j.get<bool>();
    return {};
  }
  static nlohmann::json Write(const bool& v) { return v; }
};

// Covers the signed and unsigned integer types of every width; bool counts as integral too, but
// has its own codec above.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr FieldKind kKind = FieldKind::Int;
  static std::string Read(const nlohmann::json& j, T& out, LoadContext&) {
    // Goes by how the number is stored, not by its value: 2.0 is a floating-point number in JSON
    // and is refused even for a whole-number field.
    if (!j.is_number_integer()) return fieldcodec::Expected("a whole number", j);
    // Checked here: the conversion below would wrap silently.
    const bool fits = j.is_number_unsigned()
                          ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                          : std::in_range<T>(j.get<int64_t>());
    // For a uint8_t field, 300 is stored unsigned and fails against 255, while -1 is stored signed
    // and fails in_range. Splitting the two keeps a large unsigned value from turning negative in
    // an int64_t.
    if (!fits)
      return "whole number out of range (" + std::to_string(std::numeric_limits<T>::min()) + " to " +
             std::to_string(std::numeric_limits<T>::max()) + ")";
    out = j.get<T>();
    return {};
  }
  static nlohmann::json Write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr FieldKind kKind = FieldKind::Float;
  static std::string Read(const nlohmann::json& j, T& out, LoadContext&) {
    // Whole numbers pass as well, so a designer may write 2 for 2.0.
    if (!j.is_number()) return fieldcodec::Expected("a number", j);
    // A double field goes through this same float check, so its range is no wider than a float
    // field's.
    if (!FitsFloat(j)) return kOutOfFloatRange;
    out = j.get<T>();
    return {};
  }
  static nlohmann::json Write(const T& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr FieldKind kKind = FieldKind::Text;
  static std::string Read(const nlohmann::json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) return fieldcodec::Expected("a text", j);
    out = j.get<std::string>();
    return {};
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

namespace fieldcodec {
// Fills out from the front and leaves the places past the array's end alone, so the caller sets
// defaults there beforehand. The buffer must hold maxCount floats. Numbers read before a bad
// element stay written, which is why the vector codecs pass a local array and copy it only on
// success.
inline std::string ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    return "expected an array of " + std::to_string(minCount) +
           (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return "expected a number at index " + std::to_string(i);
    if (!FitsFloat(j[i])) return std::string(kOutOfFloatRange) + " at index " + std::to_string(i);
    out[i] = j[i].get<float>();
  }
  return {};
}
}  // namespace fieldcodec

template <>
struct FieldCodec<Vec2> {
  static constexpr FieldKind kKind = FieldKind::Vector2;
  static std::string Read(const nlohmann::json& j, Vec2& out, LoadContext&) {
    float v[2] = {0, 0};
    auto e = fieldcodec::ReadFloats(j, v, 2, 2);
    if (e.empty()) out = {v[0], v[1]};
    return e;
  }
  // Two numbers in braces become a JSON array, [x, y], the form Read takes.
  static nlohmann::json Write(const Vec2& v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static constexpr FieldKind kKind = FieldKind::Vector3;
  static std::string Read(const nlohmann::json& j, Vec3& out, LoadContext&) {
    float v[3] = {0, 0, 0};
    // The third number is optional: [4, 5] reads as (4, 5, 0), since v starts at zero. Write gives
    // all three.
    auto e = fieldcodec::ReadFloats(j, v, 2, 3);
    if (e.empty()) out = {v[0], v[1], v[2]};
    return e;
  }
  static nlohmann::json Write(const Vec3& v) { return {v.x, v.y, v.z}; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr FieldKind kKind = FieldKind::Enum;
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (auto& [name, v] : EnumNames<E>::Get()) names.push_back(name);
    return names;
  }
  // A name must match exactly, including case. A value that is not a string and an unknown name
  // both fall through to the same error, which lists the accepted names.
  static std::string Read(const nlohmann::json& j, E& out, LoadContext&) {
    if (j.is_string()) {
      for (auto& [name, v] : EnumNames<E>::Get())
        if (name == j.get<std::string>()) {
          out = v;
          return {};
        }
    }
    std::string names;
    for (auto& [name, v] : EnumNames<E>::Get()) names += (names.empty() ? "" : ", ") + name;
    return "expected one of " + names;
  }
  static nlohmann::json Write(const E& v) { return EnumToString(v); }
};

// References to scene objects and components: the id of an object in the same file
// (or null). A component reference takes the first component of that type on it.
template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr FieldKind kKind = FieldKind::ObjectRef;
  static std::string Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return {};
    }
    if (!j.is_string()) return fieldcodec::Expected("an object id or null", j);
    // The target must already be known to the context when the field is read; an id it cannot
    // resolve is an error, unlike null, which clears the reference.
    GameObject* target = ctx.ResolveObject(j.get<std::string>());
    if (!target) return "dangling reference \"" + j.get<std::string>() + "\": no object has that id";
    // Decided at compile time: the object itself is the target here, and only other types go
    // through the component lookup.
    if constexpr (std::is_same_v<T, GameObject>) {
      out = Ref<T>(target);
    } else {
      T* c = target->GetComponent<T>();
      if (!c) return "object \"" + j.get<std::string>() + "\" has no component of the needed type";
      out = Ref<T>(c);
    }
    return {};
  }
  // An empty reference becomes null; a component reference gives the name of the object that
  // carries it.
  static nlohmann::json Write(const Ref<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
      return v->name;
    else
      return v->gameObject()->name;
  }
};

// Assets: a path under the content folder (or null).
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static constexpr FieldKind kKind = FieldKind::Asset;
  static std::string Read(const nlohmann::json& j, std::shared_ptr<T>& out, LoadContext&) {
    if (j.is_null()) {
      out.reset();
      return {};
    }
    if (!j.is_string()) return fieldcodec::Expected("an asset path or null", j);
    std::string error;
    // Assigned before the outcome is known, so a failed load leaves the field empty instead of
    // keeping its earlier asset. The error text counts only when no asset came back.
    out = Assets::Get<T>(j.get<std::string>(), error);
    return out ? std::string() : error;
  }
  static nlohmann::json Write(const std::shared_ptr<T>& v) {
    if (!v) return nullptr;
    return Assets::PathOf(v);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr FieldKind kKind = FieldKind::List;
  static std::string Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) return fieldcodec::Expected("an array", j);
    // Elements gather here and move to out once all have been read, so one bad element leaves the
    // field's earlier list whole.
    std::vector<T> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      // Read into a separate item because a std::vector<bool> has no real bool elements for Read's
      // reference to bind to.
      T item{};
      auto e = FieldCodec<T>::Read(j[i], item, ctx);
      // Built by append: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&&.
      if (!e.empty()) return std::string("[").append(std::to_string(i)).append("]: ").append(e);
      values[i] = std::move(item);
    }
    out = std::move(values);
    return {};
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    // Starts as an array so that an empty list is written as [] and not as null, which Read would
    // refuse.
    nlohmann::json a = nlohmann::json::array();
    for (auto& item : v) a.push_back(FieldCodec<T>::Write(item));
    return a;
  }
};
