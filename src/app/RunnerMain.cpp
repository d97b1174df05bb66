// The headless runner: plays a scene without window or sound device, driven by an
// input script, and prints the log. Also checks all content.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ContentCheck.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ScriptedInput.h"

namespace {
const char* kUsage =
    "usage: platformer-runner [options]\n"
    "  --content DIR    content folder (default: content)\n"
    "  --scene NAME     scene to play (default: the first in the scene list)\n"
    "  --seed N         seed of the random generator (default: 1)\n"
    "  --frames N       frames to run (default: 600)\n"
    "  --dt SECONDS     frame time when the script gives none (default: 1/60)\n"
    "  --input FILE     input script, one frame per line (see content/README.md)\n"
    "  --store FILE     persistent store file (default: kept in memory for this run)\n"
    "  --check          load every scene and template and list the problems\n"
    "  --help           this text\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "platformer-runner: %s\n%s", problem.c_str(), kUsage);
  return 64;
}

bool ParseNumber(const char* s, double& out) {
  char* end = nullptr;
  out = std::strtod(s, &end);
  return *s && *end == '\0';
}
}  // namespace

int main(int argc, char** argv) {
  std::string content = "content", scene, inputPath, storePath;
  double seed = 1, frames = 600, dt = 1.0 / 60.0;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--content" || arg == "--scene" || arg == "--input" || arg == "--store") {
      const char* v = value();
      if (!v) return Usage(arg + " needs a value");
      (arg == "--content" ? content : arg == "--scene" ? scene : arg == "--input" ? inputPath : storePath) = v;
    } else if (arg == "--seed" || arg == "--frames" || arg == "--dt") {
      const char* v = value();
      double number = 0;
      if (!v || !ParseNumber(v, number) || number < 0) return Usage(arg + " needs a non-negative number");
      (arg == "--seed" ? seed : arg == "--frames" ? frames : dt) = number;
    } else {
      return Usage("unknown option \"" + arg + "\"");
    }
  }

  if (check) {
    auto problems = ContentCheck::Run(content);
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    std::printf("%zu problem(s) found in %s\n", problems.size(), content.c_str());
    return problems.empty() ? 0 : 1;
  }

  ScriptedInput script;
  if (!inputPath.empty())
    if (auto error = script.LoadFile(inputPath); !error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }

  int status = 0;
  {
    EngineOptions options;
    options.contentRoot = content;
    options.storePath = storePath;
    options.storeInMemory = storePath.empty();
    options.seed = static_cast<uint32_t>(seed);
    Engine engine(options);
    if (engine.scenes().Count() == 0) {
      std::fprintf(stderr, "%s/project.json: no scenes to play\n", content.c_str());
      return 2;
    }
    if (scene.empty()) scene = engine.scenes().At(0).name;
    std::string loadError;
    auto previous = Log::SetSink([&](const std::string& line) {
      if (loadError.empty()) loadError = line;
    });
    const bool loaded = engine.LoadSceneNow(scene);
    Log::SetSink(previous);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", loadError.c_str());
      status = 2;
    } else {
      for (long f = 0; f < static_cast<long>(frames) && !engine.quitRequested(); ++f)
        engine.Frame(script, static_cast<float>(dt));
      std::printf("Ran %ld frames of %s\n", static_cast<long>(frames), engine.sceneName().c_str());
    }
  }
  return status;
}
