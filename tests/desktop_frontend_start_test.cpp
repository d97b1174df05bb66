#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/sdl/DesktopGame.h"

namespace {
namespace fs = std::filesystem;

const fs::path kGoodImage = TEST_FIXTURE_DIR "/media/content/sprites/test.png";

// A content folder of its own for each test, with one scene: a camera and a box whose
// sprite sheet's image is given.
class StartContent {
 public:
  StartContent() : root_(fs::temp_directory_path() / ("start-test-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    Write("project.json", R"({"scenes": [{"name": "Box", "file": "scenes/Box.json"}]})");
    Write("scenes/Box.json", R"({"objects": [
      {"name": "MainCamera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Box", "components": [{"type": "SpriteRenderer", "sprite": "sprites/box.json#box"}]}]})");
    Write("sprites/box.json",
          R"({"pixelsPerUnit": 16, "frames": {"box": {"x": 0, "y": 0, "w": 8, "h": 8}}})");
    fs::copy_file(kGoodImage, root_ / "sprites/box.png");
  }
  ~StartContent() { fs::remove_all(root_); }
  void Write(const std::string& path, const std::string& text) const {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  std::string root() const { return root_.string(); }

 private:
  fs::path root_;
};

// The first scene loads beside the window: what goes wrong there still stops the game
// with the file named, or (a picture that cannot be read) plays on without it.
TEST(DesktopStart, TheLoaderBesideTheWindowNamesWhatIsWrong) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  struct Case {
    const char* name;
    const char* file;
    const char* text;  // what the file becomes
    DesktopGame::StartResult result;
    const char* said;  // in the start's error, or else in the log once a frame is drawn
  };
  const Case cases[] = {
      {"unreadable image", "sprites/box.png", "not a picture", DesktopGame::StartResult::Started,
       "sprites/box.png: cannot load the image ("},
      {"broken scene", "scenes/Box.json", "{\"objects\": [", DesktopGame::StartResult::Failed,
       "scenes/Box.json"},
      {"no scenes", "project.json", "{\"scenes\": []}", DesktopGame::StartResult::Failed,
       "project.json: no scenes to play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartContent content;
    content.Write(c.file, c.text);
    DesktopGame::Options options;
    options.engine.contentRoot = content.root();
    options.engine.storeInMemory = true;
    options.mode = DesktopWindow::Mode::Windowed;
    LogCapture log;
    DesktopGame game(options);
    const DesktopGame::StartResult result = game.Start();
    if (result == DesktopGame::StartResult::NoDisplay)
      GTEST_SKIP() << "no offscreen window: " << game.error();
    ASSERT_EQ(result, c.result) << game.error();
    if (result == DesktopGame::StartResult::Failed) {
      EXPECT_NE(game.error().find(c.said), std::string::npos) << game.error();
      continue;
    }
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(game.RunFrame());
    int said = 0;
    for (const std::string& line : log.Lines()) said += line.find(c.said) != std::string::npos;
    EXPECT_EQ(said, 1) << "once, when first drawn";
  }
}

}  // namespace
