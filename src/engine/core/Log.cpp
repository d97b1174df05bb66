#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace {
Log::Sink& CurrentSink() {
  static Log::Sink sink = [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  };
  return sink;
}
}  // namespace

void Log::Write(std::string_view line) { Write(line, {}); }

void Log::Write(std::string_view start, std::string_view rest) {
  if (!CurrentSink()) return;
  static std::string buffer;
  static bool busy = false;
  // A sink that writes a line itself gets a buffer of its own.
  const bool outer = !busy;
  std::string nested;
  std::string& line = outer ? buffer : nested;
  line.assign(start);
  line.append(rest);
  busy = true;
  CurrentSink()(line);
  if (outer) busy = false;
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(const std::string& fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

int LogCapture::Count(const std::string& exact) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), exact));
}
