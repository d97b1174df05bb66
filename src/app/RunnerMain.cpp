// The headless runner: plays a scene without window or sound device, driven by an
// input script, and prints the log. Also checks all content.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/ContentCheck.h"
#include "engine/content/ContentLocator.h"
#include "engine/content/TiledProject.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/Version.h"
#include "engine/input/ScriptedInput.h"
#include "flow/WorldCheck.h"

namespace {
const char* kUsage =
    "usage: platformer-runner [options]\n"
    "  --content DIR    content folder (default: the one beside the program or where it\n"
    "                   is installed)\n"
    "  --scene NAME     scene to play (default: the first in the scene list)\n"
    "  --seed N         seed of the random generator, 0 to 4294967295 (default: 1)\n"
    "  --frames N       frames to run (default: 600)\n"
    "  --dt SECONDS     frame time when the script gives none (default: 1/60)\n"
    "  --input FILE     input script, one frame per line (see content/README.md)\n"
    "  --store FILE     persistent store file (default: kept in memory for this run)\n"
    "  --check          load every scene and template and list the problems\n"
    "  --tiled-project  write the map editor's project and object types for the content\n"
    "  --profile        after the run, print each frame phase's mean, 99th percentile and\n"
    "                   worst time (wall clock: varies from run to run)\n"
    "  --stats          after the run, print the start-up's moments (first frame run) and\n"
    "                   the game's own heap\n"
    "  --version        the version, and the commit it was built from\n"
    "  --help           this text\n"
    "exit status: 0 done, 1 content problems found by --check, 2 bad content or input script,\n"
    "             64 bad arguments\n";

constexpr int kBadContent = 2;
constexpr int kBadArguments = 64;

struct Options {
  std::string content, scene, input, store;  // content empty: looked for
  unsigned long seed = 1, frames = 600;
  double dt = 1.0 / 60.0;
  bool check = false, tiledProject = false, profile = false, stats = false;
};

int Usage(const std::string& problem) {
  std::fprintf(stderr, "platformer-runner: %s\n%s", problem.c_str(), kUsage);
  return kBadArguments;
}

// Takes digits only, up to max. strtoul alone would skip blanks and accept a sign, turning "-1"
// into a huge number, so the first character is tested here. A null s fails too. out may be
// overwritten even when the result is false.
bool ParseCount(const char* s, unsigned long max, unsigned long& out) {
  if (!s || *s < '0' || *s > '9') return false;  // no sign, no blank
  char* end = nullptr;
  // strtoul sets errno on overflow but never clears it. Where unsigned long has 32 bits,
  // 4294967296 comes back as 4294967295, which passes the max test, so only errno gives it away.
  errno = 0;
  out = std::strtoul(s, &end, 10);
  return *end == '\0' && errno == 0 && out <= max;
}

// Accepts 0 to 1 inclusive. The empty string is refused first because strtod would stop at its
// terminator and seem to have read a 0. "0.5s" fails on the leftover s, "inf" on the upper bound,
// and "nan" because both comparisons with it are false.
bool ParseSeconds(const char* s, double& out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  out = std::strtod(s, &end);
  return *end == '\0' && out >= 0 && out <= 1;
}

// Returns an error text, or empty when the arguments are sound.
std::string ParseArguments(int argc, char** argv, Options& o, bool& help, bool& version) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // Steps i past the value, so the loop does not read it as an option. The value is taken
    // whatever it looks like: "--scene --check" asks for a scene named --check.
    auto take = [&](std::string& out) {
      if (!value) return false;
      out = value;
      return ++i, true;
    };
    if (arg == "--help" || arg == "-h")
      help = true;
    else if (arg == "--version")
      version = true;
    else if (arg == "--check")
      o.check = true;
    else if (arg == "--tiled-project")
      o.tiledProject = true;
    else if (arg == "--profile")
      o.profile = true;
    else if (arg == "--stats")
      o.stats = true;
    else if (arg == "--content" || arg == "--scene" || arg == "--input" || arg == "--store") {
      std::string& out = arg == "--content" ? o.content
                         : arg == "--scene" ? o.scene
                         : arg == "--input" ? o.input
                                            : o.store;
      if (!take(out)) return arg + " needs a value";
    } else if (arg == "--seed" || arg == "--frames") {
      // A missing value arrives as null and fails in the parser, so it gets the same message as a
      // malformed one. The 32-bit limit lets Play narrow the seed without loss.
      if (!ParseCount(value, std::numeric_limits<uint32_t>::max(), arg == "--seed" ? o.seed : o.frames))
        return arg + " needs a whole number from 0 to 4294967295";
      ++i;
    } else if (arg == "--dt") {
      if (!ParseSeconds(value, o.dt)) return "--dt needs a number of seconds from 0 to 1";
      ++i;
    } else {
      return "unknown option \"" + arg + "\"";
    }
  }
  return {};
}

// Returns the exit status: 1 if either pass found a problem. The second pass runs only when the
// first finds nothing, so mending the listed problems can bring new ones to light.
int Check(const Options& o) {
  auto problems = ContentCheck::Run(o.content);
  if (problems.empty()) problems = WorldCheck::Run(o.content);  // the game as a whole, once each file loads
  for (auto& p : problems) std::printf("%s\n", p.c_str());
  std::printf("%zu problem(s) found in %s\n", problems.size(), o.content.c_str());
  return problems.empty() ? 0 : 1;
}

// Write takes no folder, so the engine is built first to carry the content root. Problems go to
// stderr and turn the exit status into 2.
int WriteTiledProject(const Options& o) {
  EngineOptions options;
  options.contentRoot = o.content;
  options.storeInMemory = true;
  Engine engine(options);
  const std::string problems = TiledProject::Write();
  std::fputs(problems.c_str(), stderr);
  if (problems.empty())
    std::printf("Wrote %s/%s and %s/%s\n", o.content.c_str(), TiledProject::kProjectFile, o.content.c_str(),
                TiledProject::kObjectTypesFile);
  return problems.empty() ? 0 : kBadContent;
}

// Loads the scene; the load's log lines go to stdout on success and stderr on failure.
bool LoadScene(Engine& engine, const std::string& scene) {
  // Held back until the load has ended, since only its result decides which stream the lines
  // belong on.
  std::vector<std::string> lines;
  auto previous = Log::SetSink([&](const std::string& line) { lines.push_back(line); });
  const bool loaded = engine.LoadSceneNow(scene);
  // Must come before the replay: Log::Write would otherwise call the capturing sink, which appends
  // to lines while the loop walks it. The sink also refers to a local that is gone after the
  // return.
  Log::SetSink(previous);
  for (auto& line : lines) {
    if (loaded)
      Log::Write(line);
    else
      std::fprintf(stderr, "%s\n", line.c_str());
  }
  return loaded;
}

int Play(const Options& o, ScriptedInput& script) {
  EngineOptions options;
  options.contentRoot = o.content;
  options.storePath = o.store;
  options.storeInMemory = o.store.empty();
  options.seed = static_cast<uint32_t>(o.seed);
  Engine engine(options);
  if (!engine.projectError().empty()) {
    std::fprintf(stderr, "%s/%s\n", o.content.c_str(), engine.projectError().c_str());
    return kBadContent;
  }
  // Scene 0 is the fallback when --scene is not given, so an empty list has to stop here.
  if (engine.scenes().Count() == 0) {
    std::fprintf(stderr, "%s/project.json: /scenes: no scenes to play\n", o.content.c_str());
    return kBadContent;
  }
  // A script may press device controls ("key:Space=1", "pad:a=1"): the bindings say what they do.
  if (auto error = engine.LoadBindings(); !error.empty()) {
    std::fprintf(stderr, "%s/%s\n", o.content.c_str(), error.c_str());
    return kBadContent;
  }
  // One line for every scene the run loads, so a script can follow the route.
  engine.onSceneLoad = [](const std::string& name, int index) {
    Log::Write("Scene " + std::to_string(index) + " \"" + name + "\" loaded");
  };
  if (!LoadScene(engine, o.scene.empty() ? engine.scenes().At(0).name : o.scene)) return kBadContent;
  RunStats::Mark("scene loaded");
  unsigned long ran = 0;
  FrameProfiler profiler;
  // Ends at the frame limit or when the game asks to quit, whichever comes first, so ran can stay
  // below --frames. With --frames 0 the scene is loaded but no frame runs.
  for (; ran < o.frames && !engine.quitRequested(); ++ran) {
    engine.Frame(script, static_cast<float>(o.dt));
    profiler.Add(engine.frameTimings());
    RunStats::Mark("first frame run");
  }
  std::printf("Ran %lu frames of %s\n", ran, engine.sceneName().c_str());
  if (o.profile) std::printf("%s", profiler.Report().c_str());
  if (o.stats) std::printf("%s", RunStats::Report().c_str());
  return 0;
}

// The content folder given, else the first of the usual places that holds content.
bool FindContent(Options& o) {
  if (!o.content.empty()) return true;
  const auto found = ContentLocator::Find(ContentLocator::ExecutableFolder());
  if (found.folder.empty()) {
    std::fprintf(stderr, "platformer-runner: %s\n", ContentLocator::NotFoundMessage(found).c_str());
    return false;
  }
  o.content = found.folder;
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool help = false, version = false;
  // The whole line is parsed before anything acts on it, so "--help --bogus" ends with status 64
  // instead of the help.
  if (auto problem = ParseArguments(argc, argv, options, help, version); !problem.empty())
    return Usage(problem);
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (version) {
    std::printf("platformer-runner %s\n", VersionText());
    return 0;
  }
  // Help and version are answered before this, so they need no content folder. Check,
  // WriteTiledProject and Play rely on content being filled in here.
  if (!FindContent(options)) return kBadContent;
  // --check wins over --tiled-project, and either one ends the program before the input script is
  // read.
  if (options.check) return Check(options);
  if (options.tiledProject) return WriteTiledProject(options);
  ScriptedInput script;
  // Read before Play builds the engine, so a bad script ends the run before any scene loads.
  if (!options.input.empty())
    if (auto error = script.LoadFile(options.input); !error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return kBadContent;
    }
  return Play(options, script);
}
