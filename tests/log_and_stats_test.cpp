/*
 * Tests that a log line goes to the receiver of the thread that wrote it, and that run statistics
 * keep the first time of a named moment and list the scene changes. The log test runs a loader
 * thread beside the main one, each with its own receiver. The statistics are static, so whatever a
 * test marks is still there in the reports it asks for later.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RunStats.h"

namespace {

TEST(Log, ADivertedThreadKeepsItsLinesWhileTheOthersGoOnToTheGame) {
  LogCapture game;
  std::vector<std::string> worker, nested;
  std::thread loader([&] {
    // The innermost divert on a thread gets its lines; once `inner` ends with its block, they come
    // here again.
    const LogDivert divert([&](const std::string& line) { worker.push_back(line); });
    Log::Write({"loading ", "Level1"});
    {
      const LogDivert inner([&](const std::string& line) { nested.push_back(line); });
      Log::Write("inner");
    }
    Log::Write("after the inner one");
  });
  Log::Write("window open");
  // The vectors are filled on the loader thread without a lock, so they may be read only after
  // this join.
  loader.join();
  Log::Write("joined");
  EXPECT_EQ(worker, (std::vector<std::string>{"loading Level1", "after the inner one"}));
  EXPECT_EQ(nested, (std::vector<std::string>{"inner"}));
  EXPECT_EQ(game.Lines(), (std::vector<std::string>{"window open", "joined"}));
}

TEST(RunStats, MomentsKeepTheirFirstTimeAndSceneChangesAreReported) {
  RunStats::Mark("test moment");
  const double first = RunStats::MomentOf("test moment");
  RunStats::Mark("test moment");
  EXPECT_GE(first, 0);
  EXPECT_EQ(RunStats::MomentOf("test moment"), first);
  // A negative time stands for a moment that was not marked.
  EXPECT_LT(RunStats::MomentOf("never happened"), 0);

  // Marked from several threads at once (the loader beside the window): each once.
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([] { RunStats::Mark("raced moment"); });
  for (auto& t : threads) t.join();
  const std::string report = RunStats::Report();
  EXPECT_EQ(report.find("raced moment"), report.rfind("raced moment")) << report;

  RunStats::SceneChange("Level2", 0.071);
  RunStats::SceneChange(std::string(100, 'x'), 0.5);  // a long name is cut, not overrun
  const std::string after = RunStats::Report();
  // Of the 100 letters 31 are kept, and times have three decimals, so 0.5 reads 0.500.
  EXPECT_NE(after.find(
                "\nScene changes (from the last picture of the scene before to the first): Level2 0.071 s, " +
                std::string(31, 'x') + " 0.500 s\n"),
            std::string::npos)
      << after;
}

}  // namespace
