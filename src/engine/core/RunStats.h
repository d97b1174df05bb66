#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What a run costs, for --stats: moments of the start-up counted from the program's
// start, and the game's own heap. The heap is counted by the programs' operator new
// (src/app/HeapCounting.cpp); what the graphics driver allocates while it sets up and
// draws is left out (DriverScope), as its size follows the driver, not the game. Where
// nothing counts (tests, benchmarks) the heap reads as not counted.
namespace RunStats {
// Seconds since the program started (its static initialisation).
double SecondsSinceStart();
// Remembers when a moment of the start-up first happened; later calls keep the first.
// The name must outlive the program (a literal).
void Mark(const char* moment);
// The moment's time, or a negative number when it has not happened.
double MomentOf(const char* moment);
// A scene reached in play and how long the player waited for it: from the last picture
// of the scene before to its own first. The first 16 are kept.
void SceneChange(const std::string& scene, double waitSeconds);

struct Heap {
  bool counted = false;  // false: no counting operator new in this program
  uint64_t bytes = 0, peakBytes = 0, allocations = 0;
};
Heap heap();
// "Start-up: ...", "Heap: ..." and, after scene changes, "Scene changes: ..." lines.
std::string Report();

// Called by the counting operator new and delete.
void Allocated(std::size_t bytes);
void Released(std::size_t bytes);
// True while this thread runs the graphics driver: its allocations are not the game's.
bool InDriver();

// Marks the graphics driver's work on this thread for as long as it lives.
class DriverScope {
 public:
  DriverScope();
  ~DriverScope();
  DriverScope(const DriverScope&) = delete;
  DriverScope& operator=(const DriverScope&) = delete;
};
}  // namespace RunStats
