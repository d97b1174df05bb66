#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The game's diagnostics: plain lines, no levels. Tests capture them with LogCapture.
class Log {
 public:
  using Sink = std::function<void(const std::string&)>;
  // Through a reused buffer: a line costs the sink's work, no allocation of its own.
  static void Write(std::string_view line);
  // The line made of two parts (a label and a value).
  static void Write(std::string_view start, std::string_view rest) { Write({start, rest}); }
  // The line made of its parts, joined in the buffer: no text of their own is made.
  static void Write(std::initializer_list<std::string_view> parts);
  // Returns the previous sink so callers can restore it.
  static Sink SetSink(Sink sink);
};

// Sends the lines this thread writes while it lives to a sink of its own instead of
// the game's: a worker keeps its lines and hands them over, in order, once joined.
class LogDivert {
 public:
  explicit LogDivert(Log::Sink sink);
  ~LogDivert();
  LogDivert(const LogDivert&) = delete;
  LogDivert& operator=(const LogDivert&) = delete;

 private:
  Log::Sink sink_;
  Log::Sink* previous_;
};

// Records every line written while it lives; restores the previous sink afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(const std::string& fragment) const;
  int Count(const std::string& exact) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  Log::Sink previous_;
};
