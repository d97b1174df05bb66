/*
 * Parses script text into runs of identical frames, plays them back one frame per call, and
 * formats live frames as lines the parser accepts. Parse splits each line into words, ReadValue
 * checks and unescapes them, and Next steps through the stored runs by a run index and a count of
 * frames used. FormatFrame and Escape must stay the inverse of ReadValue and Unescape, or
 * recordings would not replay.
 */
#include "engine/input/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {
constexpr long kMaxRepeat = 10'000'000;

// The number must fill the whole text: "1x" fails, and so do "nan" and "1e999", which overflows to
// infinity.
bool ParseFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Expects the word with its final '*': "30*" gives 30, while a lone "*" leaves no digits and
// fails.
bool ParseRepeat(const std::string& word, long& out) {
  const auto digits = word.substr(0, word.size() - 1);
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  return ec == std::errc() && p == digits.data() + digits.size() && out >= 1 && out <= kMaxRepeat;
}

// Names are written with the characters the format uses itself escaped ("key:Left Ctrl"
// is "key:Left%20Ctrl"), so that every key's control name fits in a word.
constexpr std::string_view kEscaped = " \t#=%";

std::string Escape(const std::string& name) {
  std::string out;
  char hex[4];
  for (char c : name) {
    if (kEscaped.find(c) == std::string_view::npos) {
      out += c;
      continue;
    }
    std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
    out += hex;
  }
  return out;
}

bool Unescape(const std::string& word, std::string& out) {
  out.clear();
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    unsigned value = 0;
    // The end is clamped to the word, and exactly two hex digits must be consumed: "%2" at the end
    // and "%4G" both stop one short and are refused.
    auto [p, ec] =
        std::from_chars(word.data() + i + 1, word.data() + std::min(word.size(), i + 3), value, 16);
    if (ec != std::errc() || p != word.data() + i + 3) return false;
    out += static_cast<char>(value);
    i += 2;
  }
  return true;
}

// Reads one name=value word into the frame; returns the problem or empty.
std::string ReadValue(const std::string& word, InputFrame& frame) {
  const auto eq = word.find('=');
  float value = 0;
  if (eq == std::string::npos || eq == 0 || !ParseFloat(word.substr(eq + 1), value))
    return "expected name=value with a finite number, got \"" + word + "\"";
  std::string key;
  if (!Unescape(word.substr(0, eq), key)) return "bad %-escape in \"" + word + "\"";
  // "dt" is reserved for the frame time, so no input of that name can reach the values.
  if (key != "dt") {
    frame.values[key] = value;
    return {};
  }
  if (value < 0) return "dt must not be negative";
  frame.frameTime = value;
  return {};
}
}  // namespace

std::string ScriptedInput::Parse(const std::string& text, const std::string& name) {
  // Built aside and moved in at the end, so an error on any line leaves the earlier script and its
  // position as they were.
  std::vector<Run> runs;
  size_t total = 0;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Taken before the comment is cut off: an empty line is a frame with no input, while a line
    // holding only a comment is no frame.
    const bool blank = line.find_first_not_of(" \t") == std::string::npos;
    if (const auto hash = line.find('#'); hash != std::string::npos) {
      line.erase(hash);
      if (line.find_first_not_of(" \t") == std::string::npos && !blank) continue;  // a comment line
    }
    const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
    std::istringstream words(line);
    std::string word;
    Run run;
    InputFrame frame;
    // A repeat count is accepted only as the first word; "30*" alone makes 30 frames without
    // input.
    for (bool first = true; words >> word; first = false) {
      long repeat = 0;
      if (first && word.back() == '*') {
        if (!ParseRepeat(word, repeat)) return where + "bad repeat count \"" + word + "\"";
        run.count = static_cast<size_t>(repeat);
      } else if (auto problem = ReadValue(word, frame); !problem.empty()) {
        return where + problem;
      }
    }
    run.frameTime = frame.frameTime;
    run.values.assign(frame.values.begin(), frame.values.end());
    total += run.count;
    runs.push_back(std::move(run));
  }
  runs_ = std::move(runs);
  frameCount_ = total;
  run_ = usedOfRun_ = 0;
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
  if (run_ >= runs_.size()) {
    out = InputFrame{};
    return false;
  }
  const Run& run = runs_[run_];
  out.frameTime = run.frameTime;
  out.values.clear();
  // The run's values are in name order, so each belongs at the end and the hint spares a search.
  for (const auto& [name, value] : run.values) out.values.emplace_hint(out.values.end(), name, value);
  // Counts are at least 1, so this equality is always reached: a run of 30 moves on at its 30th
  // call.
  if (++usedOfRun_ == runs_[run_].count) {
    ++run_;
    usedOfRun_ = 0;
  }
  return true;
}

// Nine significant digits bring a float back exactly: 0.1f is written as 0.100000001. Zero values
// are left out because an absent name reads as 0.
std::string ScriptedInput::FormatFrame(const InputFrame& frame) {
  std::string line;
  char buffer[64];
  if (frame.frameTime > 0) {
    std::snprintf(buffer, sizeof buffer, "dt=%.9g", frame.frameTime);
    line += buffer;
  }
  for (auto& [k, v] : frame.values) {
    if (v == 0) continue;
    std::snprintf(buffer, sizeof buffer, "=%.9g", v);
    if (!line.empty()) line += ' ';
    line.append(Escape(k)).append(buffer);
  }
  return line;
}
