/*
 * Turns each recorded frame into one line of script text, and leaves write errors in the stream's
 * state until Close flushes and reads it.
 */
#include "engine/input/InputRecorder.h"

#include <sstream>

#include "engine/input/ScriptedInput.h"

std::string InputRecorder::Open(const std::string& path, const std::string& header) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return path + ": cannot write the recording";
  path_ = path;
  std::istringstream lines(header);
  for (std::string line; std::getline(lines, line);) out_ << "# " << line << '\n';
  return {};
}

// An idle frame still gets its line, an empty one, so later frames keep their place.
void InputRecorder::Record(const InputFrame& frame) {
  if (!out_.is_open()) return;
  out_ << ScriptedInput::FormatFrame(frame) << '\n';
}

std::string InputRecorder::Close() {
  if (!out_.is_open()) return {};
  out_.flush();
  const bool ok = static_cast<bool>(out_);
  out_.close();
  return ok ? std::string{} : path_ + ": the recording could not be written completely";
}
