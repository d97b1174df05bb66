#pragma once
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Reads one content file's JSON. Every failure names the file, the JSON path and the
// problem ("animations/hero.json: /states/2/clip: missing asset ..."), and stops the read.
class JsonReader {
 public:
  using json = nlohmann::json;
  struct Failure {
    std::string message;
  };

  explicit JsonReader(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  [[noreturn]] void Fail(const std::string& at, const std::string& problem) const;
  // For a problem that already names its place below at: "/float: expected a number".
  [[noreturn]] void FailBelow(const std::string& at, const std::string& relativeProblem) const;
  // j must be an object with no keys but these.
  void OnlyKeys(const json& j, const std::string& at, std::initializer_list<const char*> keys) const;
  const json& Require(const json& j, const char* key, const std::string& at) const;
  const json& Array(const json& j, const char* key, const std::string& at, bool required) const;
  // A number within a float's range and at least minimum.
  float Number(const json& j, const char* key, const std::string& at, float fallback,
               float minimum = -std::numeric_limits<float>::max()) const;
  // A required whole number from minimum to maximum.
  int Integer(const json& j, const char* key, const std::string& at, int minimum,
              int maximum = std::numeric_limits<int>::max()) const;
  bool Bool(const json& j, const char* key, const std::string& at, bool fallback) const;
  // A required, non-empty text.
  std::string Text(const json& j, const char* key, const std::string& at) const;
  // An optional text (any, even empty).
  std::string TextOr(const json& j, const char* key, const std::string& at,
                     const std::string& fallback) const;
  // A whole number of at least minimum; required when there is no fallback.
  int Whole(const json& j, const char* key, const std::string& at, int minimum,
            std::optional<int> fallback = std::nullopt) const;

  // Runs read(); on failure fills error and returns false.
  template <class F>
  static bool Run(F&& read, std::string& error) {
    try {
      read();
      return true;
    } catch (const Failure& f) {
      error = f.message;
      return false;
    }
  }

 private:
  std::string file_;
};
