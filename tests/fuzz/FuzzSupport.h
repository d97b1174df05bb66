#pragma once
// What the fuzz targets share: an engine over the game's content (the loaders read layer
// names and referenced assets through it) and a scratch file holding the input.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fuzz {

inline EngineOptions Options() {
  EngineOptions options;
  options.contentRoot = FUZZ_CONTENT_DIR;
  options.storeInMemory = true;
  return options;
}

// Loaders log their problems, which are not the point here.
inline void Quiet() {
  static const bool quiet = (Log::SetSink([](const std::string&) {}), true);
  (void)quiet;
}

// One engine for the whole run.
inline Engine& World() {
  Quiet();
  static Engine engine(Options());
  return engine;
}

// A folder of this process's own for scratch files.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::string pattern =
        (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + std::string("/fuzz-XXXXXX");
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return folder;
}

// Writes the input to a scratch file named name and returns its full path.
inline std::string Scratch(const uint8_t* data, size_t size, const std::string& name) {
  const std::string path = ScratchFolder() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
