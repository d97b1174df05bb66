/*
 * Turns script text into a list of input frames and hands them out one by one. LoadFile reads a
 * whole file and passes it to Parse, which replaces the list and rewinds the position that Next
 * moves forward. FormatFrame goes the other way, writing a frame as a line that Parse can read.
 */
#include "platform/ScriptedInput.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
bool ParseFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // strtof stops at the first character it cannot use, so the end pointer must reach the end of
  // the text: "1.5" passes, "1.5x" does not.
  return !s.empty() && end == s.c_str() + s.size();
}
}  // namespace

std::string ScriptedInput::Parse(const std::string& text, const std::string& name) {
  std::vector<InputFrame> frames;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    std::istringstream words(line);
    std::string word;
    InputFrame frame;
    long repeat = 1;
    bool first = true;
    while (words >> word) {
      const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
      // Only the first word may be a repeat count; a later "30*" has no '=' and is refused below.
      if (first && word.back() == '*') {
        const auto digits = word.substr(0, word.size() - 1);
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), repeat);
        if (ec != std::errc() || p != digits.data() + digits.size() || repeat < 1 || repeat > 10'000'000)
          return where + "bad repeat count \"" + word + "\"";
        first = false;
        continue;
      }
      first = false;
      const auto eq = word.find('=');
      float value = 0;
      if (eq == std::string::npos || eq == 0 || !ParseFloat(word.substr(eq + 1), value))
        return where + "expected name=value, got \"" + word + "\"";
      const auto key = word.substr(0, eq);
      if (key == "dt") {
        if (value < 0) return where + "dt must not be negative";
        frame.frameTime = value;
      } else {
        frame.values[key] = value;
      }
    }
    // A line without words also gets here and adds one default frame, while "30* Jump=1" adds 30
    // equal ones.
    frames.insert(frames.end(), static_cast<size_t>(repeat), frame);
  }
  // Reached only when every line parsed, so a failed Parse leaves the earlier frames and position
  // untouched.
  frames_ = std::move(frames);
  next_ = 0;
  return {};
}

std::string ScriptedInput::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot open the input script";
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), path);
}

bool ScriptedInput::Next(InputFrame& out) {
  if (next_ >= frames_.size()) {
    out = InputFrame{};
    return false;
  }
  out = frames_[next_++];
  return true;
}

std::string ScriptedInput::FormatFrame(const InputFrame& frame) {
  std::string line;
  char buffer[64];
  if (frame.frameTime > 0) {
    // Nine significant digits are enough to read back the same float.
    std::snprintf(buffer, sizeof buffer, "dt=%.9g", frame.frameTime);
    line += buffer;
  }
  for (auto& [k, v] : frame.values) {
    if (v == 0) continue;
    std::snprintf(buffer, sizeof buffer, "=%.9g", v);
    line += (line.empty() ? "" : " ") + k + buffer;
  }
  return line;
}
