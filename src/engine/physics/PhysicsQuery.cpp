/*
 * Reads layers and layer masks from JSON, turning layer names into numbers through the engine's
 * scenes.
 */
#include "engine/physics/PhysicsQuery.h"

#include "engine/core/Engine.h"

int LayerFromContent(const nlohmann::json& j) {
  if (j.is_number_integer()) {
    const auto layer = j.get<int64_t>();
    return layer >= 0 && layer < 32 ? static_cast<int>(layer) : -1;
  }
  if (j.is_string() && Engine::Exists()) return Engine::Get().scenes().LayerIndex(j.get<std::string>());
  return -1;
}

std::string FieldCodec<LayerMask>::Read(const nlohmann::json& j, LayerMask& out, LoadContext&) {
  if (j.is_number_integer()) {
    // Negative numbers are the same 32 bits read as signed (-1: every layer).
    const auto v = j.get<int64_t>();
    // The bounds admit both the signed and the unsigned reading: -1 and 4294967295 both set every
    // bit, while 4294967296 is refused.
    if (v < INT32_MIN || v > UINT32_MAX) return "expected a layer mask of 32 bits";
    out.bits = static_cast<uint32_t>(v);
    return {};
  }
  if (!j.is_array()) return "expected a layer mask: a whole number or a list of layer names or numbers";
  LayerMask mask = LayerMask::None();
  for (size_t i = 0; i < j.size(); ++i) {
    const int layer = LayerFromContent(j[i]);
    if (layer < 0)
      return std::string("[").append(std::to_string(i)).append("]: unknown layer ").append(j[i].dump());
    mask.bits |= LayerMask::Only(layer).bits;
  }
  // Written only after the whole list has been read, so a failed read leaves out as it was. An
  // empty list gives no layers.
  out = mask;
  return {};
}
