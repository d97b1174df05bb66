#pragma once
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

// A number outside a float's range would arrive as an infinity and spread from there.
inline bool FitsFloat(const nlohmann::json& number) {
  return std::abs(number.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}
// A number that a float holds (a float's infinity is never one).
inline bool IsFloat(const nlohmann::json& j) { return j.is_number() && FitsFloat(j); }
// A whole number that an int holds.
inline bool IsInt(const nlohmann::json& j) {
  if (j.is_number_unsigned())
    return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  return j.is_number_integer() && j.get<int64_t>() >= std::numeric_limits<int>::min() &&
         j.get<int64_t>() <= std::numeric_limits<int>::max();
}
inline constexpr const char* kOutOfFloatRange = "number out of range (beyond 3.4e38)";

// A number for a message: whole numbers without a fraction, others in short form.
inline std::string FormatNumber(double v) {
  if (std::abs(v) < 1e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  std::ostringstream out;
  out << v;
  return out.str();
}

// The allowed range of a designer number where a value outside makes no sense.
struct NumberRange {
  double minimum, maximum;
  // Empty when v lies in the range (NaN never does).
  std::string Check(double v) const {
    if (v >= minimum && v <= maximum) return {};
    return "must be " + FormatNumber(minimum) + " to " + FormatNumber(maximum) + ", got " + FormatNumber(v);
  }
};
