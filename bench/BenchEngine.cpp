/*
 * Starts from the engine's default options and overrides just two fields.
 */
#include "BenchEngine.h"

EngineOptions BenchEngine::Options(const std::string& contentRoot) {
  EngineOptions options;
  options.contentRoot = contentRoot;
  options.storeInMemory = true;
  return options;
}
