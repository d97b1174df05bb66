#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"

// Names the surface of a ground object. A walking body (the hero or an enemy) touching
// it takes the surface's name and picks the matching footstep clip; the name sticks
// after leaving.
class Stepper : public Behaviour {
 public:
  enum class GroundType : int32_t { Grass = 0, Stone = 1 };

  GroundType groundType = GroundType::Grass;

  static void Describe(TypeBuilder<Stepper>& t);

  void OnContactStay(const Contact& contact) override;
};

template <>
struct EnumNames<Stepper::GroundType> {
  static const std::vector<std::pair<std::string, Stepper::GroundType>>& Get() {
    static const std::vector<std::pair<std::string, Stepper::GroundType>> names = {
        {"Grass", Stepper::GroundType::Grass}, {"Stone", Stepper::GroundType::Stone}};
    return names;
  }
};
