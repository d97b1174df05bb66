// The game: a window, sound, keyboard, gamepads and touch. Sessions can be recorded
// and replayed exactly, here or in the headless runner.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/content/ContentLocator.h"
#include "engine/core/RunStats.h"
#include "engine/core/Version.h"
#include "engine/sdl/DesktopGame.h"

namespace {
// Printed to stdout for --help and to stderr after a usage error. Parse() does not read this text,
// so an option added or changed there must be edited here as well.
const char* kUsage =
    "usage: platformer [options]\n"
    "  --windowed              play in a window, even when the game asks for full screen\n"
    "  --fullscreen            play full screen\n"
    "  --scene NAME            scene to start in (default: the first in the scene list)\n"
    "  --seed N                seed of the random generator (default: 1)\n"
    "  --content DIR           content folder (default: the one beside the program or\n"
    "                          where it is installed)\n"
    "  --touch                 always show the touch controls (also PLATFORMER_TOUCH=1)\n"
    "  --safe-area L,T,R,B     window pixels hidden at each edge (a phone's notch): the HUD\n"
    "                          and touch controls keep clear of them\n"
    "  --record FILE           write each frame's input and frame time to FILE\n"
    "  --replay FILE           play the input of a recording or input script; the devices\n"
    "                          take over when it ends. Scene and seed come from the\n"
    "                          recording unless given\n"
    "  --frames N              quit after N frames\n"
    "  --screenshot FILE       save the window as PNG at the frames given by\n"
    "  --screenshot-frame N    (repeatable; with several, FILE gets -N before its extension)\n"
    "  --trace-object NAME     with each screenshot, log where the object NAME is drawn\n"
    "  --trace-ui              with each screenshot, log the safe area and where each UI\n"
    "                          picture and text is drawn\n"
    "  --stats                 at the end, print the start-up's moments (first frame drawn)\n"
    "                          and the game's own heap, the graphics driver's apart\n"
    "  --version               the version, and the commit it was built from\n"
    "  --show-errors           also show a failure to start in a message box (the desktop\n"
    "                          entry's choice: started from a menu, there is no terminal)\n"
    "  --debug                 start with the debug overlay shown (F3 shows or hides it)\n"
    "  --watch                 reload the scene when a file it uses changes (the map, a\n"
    "                          template, a sprite sheet, an animation controller...)\n"
    "  --help                  this text\n"
    "Keys: arrows or WASD move, Space jumps, J or left mouse punches, K or right mouse\n"
    "sprays flame, Enter talks, Escape or P pauses, F11 or Alt+Enter toggles full screen,\n"
    "F3 the debug overlay.\n";

// Exit statuses, distinct so that a calling script can tell the cases apart: kUsageError comes
// from Usage(), kNoDisplay from Play() when no window can be opened, and kFailed covers missing
// content and other failures to start.
constexpr int kFailed = 2;
constexpr int kUsageError = 64;
constexpr int kNoDisplay = 69;

// Why the game stops before it could be played: on stderr, and in a box when asked.
void StartFailure(const std::string& problem, bool showErrors) {
  // Written to stderr before the box is tried, so the reason is on record even when the box cannot
  // be shown.
  std::fprintf(stderr, "platformer: %s\n", problem.c_str());
  if (!showErrors) return;
  // An empty result means that the box was shown; otherwise the text says why it was not.
  if (const std::string why = DesktopGame::ShowStartFailure(problem); !why.empty())
    std::fprintf(stderr, "platformer: no message box either (%s)\n", why.c_str());
}

// Returns the status so that Parse() can report a bad option and stop in one return statement.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "platformer: %s\n%s", problem.c_str(), kUsage);
  return kUsageError;
}

// Accepts a decimal number of 0 or more that fills the whole string. "12x" fails because parsing
// stops at the x. The empty string needs its own test: there the end pointer already stands on the
// terminator. The output is written even on failure, so callers must look at the result first.
bool ParseCount(const char* s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s, &end, 10);
  return *s && *end == '\0' && out >= 0;
}

// "LEFT,TOP,RIGHT,BOTTOM", each a whole number of pixels.
bool ParseMargins(const std::string& s, RenderSystem::SafeInsets& out) {
  // The order of the pointers is the order of the numbers on the command line.
  float* sides[] = {&out.left, &out.top, &out.right, &out.bottom};
  std::istringstream in(s);
  std::string part;
  for (float* side : sides) {
    long long pixels = 0;
    // Fails on a missing or empty part, as in "10,,0,0", and on more than 100000 pixels, a bound
    // that also keeps the conversion to float exact. Sides read before the failure keep their new
    // values, so the result is usable only when the function returns true.
    if (!std::getline(in, part, ',') || !ParseCount(part.c_str(), pixels) || pixels > 100000) return false;
    *side = static_cast<float>(pixels);
  }
  // Something left after the fourth number, such as the 5 in "1,2,3,4,5", makes the whole list
  // invalid.
  return in.peek() == std::char_traits<char>::eof();
}

// A recording names its scene and seed in a comment ("# scene=Sample seed=1") so that
// replaying it needs no other flags.
void ReadRecordingHeader(const std::string& path, std::string& scene, long long& seed, bool haveScene,
                         bool haveSeed) {
  std::ifstream in(path);
  // Reads only the leading block of # lines and stops at the first other or empty line, so input
  // lines are not searched. A file that cannot be opened leaves scene and seed as they were.
  for (std::string line; std::getline(in, line) && !line.empty() && line[0] == '#';) {
    std::istringstream words(line.substr(1));
    for (std::string word; words >> word;) {
      // rfind with position 0 tests for a prefix. A scene or seed given on the command line wins
      // over the recording, and with repeated words the last one counts.
      if (!haveScene && word.rfind("scene=", 0) == 0) scene = word.substr(6);
      if (!haveSeed && word.rfind("seed=", 0) == 0) ParseCount(word.c_str() + 5, seed);
    }
  }
}

bool TouchForcedByEnvironment() {
  const char* value = std::getenv("PLATFORMER_TOUCH");
  // Unset, empty and "0" mean no; any other value, even "no", turns the touch controls on.
  return value && *value && std::string(value) != "0";
}

// What the command line asks; the seed and scene may still come from a recording.
struct CommandLine {
  DesktopGame::Options options;
  // Wider than the engine's 32-bit seed, so that Parse() can see a number that is too large before
  // it is narrowed.
  long long seed = 1;
  // Tell an explicit choice from a default: "--seed 1" must hold against a recording's seed
  // although 1 is also the default.
  bool haveScene = false, haveSeed = false;
  bool showErrors = false;
  bool stats = false;
};

// An exit status when the program should stop here (help, a bad option), else none.
std::optional<int> Parse(int argc, char** argv, CommandLine& line) {
  DesktopGame::Options& options = line.options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. Gives null at the end of the line, which each caller has to test.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("platformer %s\n", VersionText());
      return 0;
    } else if (arg == "--windowed" || arg == "--fullscreen") {
      // When both are given, the later one wins.
      options.mode = arg == "--windowed" ? DesktopWindow::Mode::Windowed : DesktopWindow::Mode::FullScreen;
    } else if (arg == "--stats") {
      line.stats = true;
    } else if (arg == "--touch") {
      options.forceTouch = true;
    } else if (arg == "--safe-area") {
      const char* v = value();
      if (!v || !ParseMargins(v, options.safeMargins))
        return Usage("--safe-area needs four whole numbers of 0 or more: LEFT,TOP,RIGHT,BOTTOM");
    } else if (arg == "--watch") {
      options.watch = true;
    } else if (arg == "--debug") {
      options.debug = true;
    } else if (arg == "--show-errors") {
      line.showErrors = true;
    } else if (arg == "--trace-ui") {
      options.traceUI = true;
    } else if (arg == "--scene" || arg == "--content" || arg == "--record" || arg == "--replay" ||
               arg == "--screenshot" || arg == "--trace-object") {
      const char* v = value();
      if (!v || !*v) return Usage(arg + " needs a value");
      // The last arm is reached without a test: an option added to the condition above needs its
      // own arm here, or its value lands in traceObject.
      std::string& target = arg == "--scene"        ? options.scene
                            : arg == "--content"    ? options.engine.contentRoot
                            : arg == "--record"     ? options.recordPath
                            : arg == "--replay"     ? options.replayPath
                            : arg == "--screenshot" ? options.screenshotPath
                                                    : options.traceObject;
      target = v;
      // Six options share this branch, so the flag is kept once set; a later --record must not
      // clear it.
      line.haveScene = line.haveScene || arg == "--scene";
    } else if (arg == "--seed" || arg == "--frames" || arg == "--screenshot-frame") {
      const char* v = value();
      long long number = 0;
      if (!v || !ParseCount(v, number)) return Usage(arg + " needs a whole number of 0 or more");
      if (arg == "--seed") {
        // 4294967295 is the largest seed accepted, so the cast in main() keeps a seed given here
        // unchanged.
        if (number > static_cast<long long>(UINT32_MAX)) return Usage("--seed must be below 4294967296");
        line.seed = number;
        line.haveSeed = true;
      } else if (arg == "--frames") {
        options.frames = number;
      } else {
        // Each use adds a frame to the list instead of replacing the one before.
        options.screenshotFrames.push_back(number);
      }
    } else {
      return Usage("unknown option \"" + arg + "\"");
    }
  }
  // Checked after the loop because the two may come in either order. The test is true when exactly
  // one of them is missing.
  if (options.screenshotPath.empty() != options.screenshotFrames.empty())
    return Usage("--screenshot and --screenshot-frame go together");
  return std::nullopt;
}

int Play(const DesktopGame::Options& options, bool showErrors, bool stats) {
  // Declared outside the block because the reason has to outlive the game object it is copied
  // from.
  std::string problem;
  // Stays as it is for a plain failure; only the missing display replaces it.
  int status = kFailed;
  {
    // The inner block ends the game's life, and with it its window, before StartFailure() may open
    // a message box.
    DesktopGame game(options);
    switch (game.Start()) {
      case DesktopGame::StartResult::Started: {
        // Kept in a variable so that the statistics can be printed between the end of play and the
        // return.
        const int played = game.Run();
        if (stats) std::fputs(RunStats::Report().c_str(), stdout);  // before the game's teardown
        return played;
      }
      case DesktopGame::StartResult::NoDisplay:
        problem = "no display to open a window on (" + game.error() +
                  ").\nWithout a display, play a scene headless with the runner:\n"
                  "  platformer-runner --content " +
                  options.engine.contentRoot + " --scene NAME --input FILE";
        status = kNoDisplay;
        break;
      case DesktopGame::StartResult::Failed:
        problem = game.error();
        break;
    }
  }
  // The game's window has closed: the message is all there is to see.
  StartFailure(problem, showErrors);
  return status;
}

// The content folder given, else the first of the usual places that holds content.
bool FindContent(EngineOptions& options, bool showErrors) {
  // A folder named with --content is taken as given, without a search.
  if (!options.contentRoot.empty()) return true;
  const auto found = ContentLocator::Find(DesktopGame::ProgramFolder());
  // An empty folder is how the search reports that no place held content.
  if (found.folder.empty()) {
    StartFailure(ContentLocator::NotFoundMessage(found), showErrors);
    return false;
  }
  options.contentRoot = found.folder;
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  line.options.engine.contentRoot.clear();  // looked for unless given
  // Set before Parse(), which can only turn it on, so either the variable or --touch is enough.
  line.options.forceTouch = TouchForcedByEnvironment();
  // Tests whether a status is present, not its value: --help yields 0 and still ends the program
  // here.
  if (auto status = Parse(argc, argv, line)) return *status;
  DesktopGame::Options& options = line.options;
  if (!FindContent(options.engine, line.showErrors)) return kFailed;
  // Has to come after Parse(), which finds the recording's path and notes what was given
  // explicitly, and before the seed is handed to the engine below.
  if (!options.replayPath.empty())
    ReadRecordingHeader(options.replayPath, options.scene, line.seed, line.haveScene, line.haveSeed);
  options.engine.seed = static_cast<uint32_t>(line.seed);
  return Play(options, line.showErrors, line.stats);
}
