#pragma once
#include <string>
#include <vector>

// Finds the game's content folder (the one holding project.json) the way an installed
// game is found wherever it is started from: beside the program, beside the build
// folder of a checkout, in the data folder of the prefix the program sits in, and in
// the data folder it was built to be installed to.
class ContentLocator {
 public:
  struct Result {
    std::string folder;              // empty when none of the places holds content
    std::vector<std::string> tried;  // every place looked in, in order
  };

  // The folder of the running program, or empty when the system does not say.
  static std::string ExecutableFolder();
  // The places looked in for a program in programFolder, in order, without repeats.
  static std::vector<std::string> Places(const std::string& programFolder);
  static Result Find(const std::string& programFolder);
  // What to tell the player when Find found nothing.
  static std::string NotFoundMessage(const Result& result);
};
