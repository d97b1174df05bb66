/*
 * Reads typed values from parsed JSON and throws a Failure at the first problem, its text giving
 * file, JSON path and problem. Callers pass the path of the object being read as `at`: a bad value
 * is reported at that path plus its key, a missing key at the object itself.
 */
#include "engine/content/JsonReader.h"

#include "engine/content/NumberRange.h"

void JsonReader::Fail(const std::string& at, const std::string& problem) const {
  throw Failure{file_ + ": " + (at.empty() ? "/" : at) + ": " + problem};
}

// Joins the two parts with nothing between them, so the relative problem must bring its own path
// and colon, as in "/x: expected a number" below "/objects/2".
void JsonReader::FailBelow(const std::string& at, const std::string& relativeProblem) const {
  throw Failure{file_ + ": " + at + relativeProblem};
}

void JsonReader::OnlyKeys(const json& j, const std::string& at,
                          std::initializer_list<const char*> keys) const {
  if (!j.is_object()) Fail(at, "expected an object");
  for (auto& [key, v] : j.items()) {
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (!known) Fail(at + "/" + key, "unknown key \"" + key + "\"");
  }
}

const JsonReader::json& JsonReader::Require(const json& j, const char* key, const std::string& at) const {
  auto it = j.find(key);
  if (it == j.end()) Fail(at, std::string("missing \"") + key + "\"");
  return *it;
}

const JsonReader::json& JsonReader::Array(const json& j, const char* key, const std::string& at,
                                          bool required) const {
  // Static because a reference to it is returned; a local array would be gone by the time the
  // caller used it.
  static const json kEmpty = json::array();
  auto it = j.find(key);
  if (it == j.end()) {
    if (required) Fail(at, std::string("missing \"") + key + "\"");
    return kEmpty;
  }
  if (!it->is_array()) Fail(at + "/" + key, "expected an array");
  return *it;
}

float JsonReader::Number(const json& j, const char* key, const std::string& at, float fallback,
                         float minimum) const {
  auto it = j.find(key);
  // The fallback is returned as given, without being held to the minimum.
  if (it == j.end()) return fallback;
  if (!it->is_number()) Fail(at + "/" + key, "expected a number");
  // The range is checked before the value is narrowed to float, so an oversized number is reported
  // and not converted.
  if (!FitsFloat(*it)) Fail(at + "/" + key, kOutOfFloatRange);
  const float v = it->get<float>();
  if (v < minimum) Fail(at + "/" + key, "must be at least " + json(minimum).dump());
  return v;
}

int JsonReader::Integer(const json& j, const char* key, const std::string& at, int minimum,
                        int maximum) const {
  const json& v = Require(j, key, at);
  // The parser stores 3.0 as a floating-point number, so it fails here even though its value is
  // whole.
  if (v.is_number_integer()) {
    // Compared as a wide number: a narrowing read would wrap silently.
    const bool huge =
        v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max());
    // Read directly as int64_t, 18446744073709551615 would become -1 and could pass a negative
    // minimum. Clamped to the largest int64_t, it exceeds any int maximum and fails.
    const int64_t n = huge ? std::numeric_limits<int64_t>::max() : v.get<int64_t>();
    if (n >= minimum && n <= maximum) return static_cast<int>(n);
  }
  Fail(at + "/" + key,
       "expected a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum));
}

bool JsonReader::Bool(const json& j, const char* key, const std::string& at, bool fallback) const {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_boolean()) Fail(at + "/" + key, "expected true or false");
  return it->get<bool>();
}

std::string JsonReader::Text(const json& j, const char* key, const std::string& at) const {
  const json& v = Require(j, key, at);
  // An empty text is refused like a wrong type, whereas TextOr accepts one.
  if (!v.is_string() || v.get<std::string>().empty()) Fail(at + "/" + key, "expected a non-empty text");
  return v.get<std::string>();
}

std::string JsonReader::TextOr(const json& j, const char* key, const std::string& at,
                               const std::string& fallback) const {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_string()) Fail(at + "/" + key, "expected a text");
  return it->get<std::string>();
}

int JsonReader::Whole(const json& j, const char* key, const std::string& at, int minimum,
                      std::optional<int> fallback) const {
  auto it = j.find(key);
  if (it == j.end()) {
    // A fallback makes the key optional and is not checked against the minimum; without one, the
    // key is required.
    if (fallback) return *fallback;
    Fail(at, std::string("missing \"") + key + "\"");
  }
  if (!it->is_number_integer() || it->get<int64_t>() < minimum ||
      it->get<int64_t>() > std::numeric_limits<int>::max())
    Fail(at + "/" + key, "expected a whole number of at least " + std::to_string(minimum));
  return it->get<int>();
}
