/*
 * Reads a surface material from a JSON object, giving either a complete material or a null pointer
 * with the reason in error.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <nlohmann/json.hpp>

#include "engine/content/NumberRange.h"
#include "engine/content/SceneLoader.h"

namespace {
// An empty result means success. A missing key counts as success and leaves out at its default;
// zero is accepted.
std::string ReadNonNegative(const nlohmann::json& doc, const char* key, float& out) {
  auto it = doc.find(key);
  if (it == doc.end()) return {};
  if (!IsFloat(*it) || it->get<float>() < 0)
    return std::string("/") + key + ": expected a number of at least 0";
  out = it->get<float>();
  return {};
}
}  // namespace

std::shared_ptr<PhysicsMaterial> PhysicsMaterial::Load(const std::string& fullPath, const std::string& path,
                                                       std::string& error) {
  nlohmann::json doc;
  if (error = ReadJsonFile(fullPath, path, doc); !error.empty()) return nullptr;
  if (!doc.is_object()) {
    error = path + ": /: expected an object";
    return nullptr;
  }
  // Unknown keys are refused rather than skipped, so that a misspelt "friction" is reported
  // instead of quietly leaving the default in force.
  for (auto& [key, value] : doc.items())
    if (key != "friction" && key != "bounciness") {
      error = path + ": /" + key + ": unknown field";
      return nullptr;
    }
  auto material = std::make_shared<PhysicsMaterial>();
  for (auto [key, field] :
       {std::pair{"friction", &material->friction}, {"bounciness", &material->bounciness}})
    if (auto problem = ReadNonNegative(doc, key, *field); !problem.empty()) {
      error = path + ": " + problem;
      return nullptr;
    }
  return material;
}
