#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {
// Room for any usual line, made as the program starts rather than at its first line (the
// main thread's; a loader beside it writes lines into a buffer of its own).
std::string& LineBuffer() {
  thread_local std::string buffer;
  return buffer;
}
[[maybe_unused]] const bool kLineRoom = (LineBuffer().reserve(256), true);

Log::Sink& CurrentSink() {
  static Log::Sink sink = [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  };
  return sink;
}
thread_local Log::Sink* tDiverted = nullptr;  // this thread's own sink (LogDivert)
}  // namespace

void Log::Write(std::string_view line) { Write({line}); }

void Log::Write(std::initializer_list<std::string_view> parts) {
  Log::Sink& sink = tDiverted ? *tDiverted : CurrentSink();
  if (!sink) return;
  thread_local bool busy = false;
  // A sink that writes a line itself gets a buffer of its own.
  const bool outer = !busy;
  std::string nested;
  std::string& line = outer ? LineBuffer() : nested;
  line.clear();
  for (std::string_view part : parts) line.append(part);
  busy = true;
  sink(line);
  if (outer) busy = false;
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

LogDivert::LogDivert(Log::Sink sink) : sink_(std::move(sink)), previous_(tDiverted) { tDiverted = &sink_; }

LogDivert::~LogDivert() { tDiverted = previous_; }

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
