/*
 * Keeps the run's measurements in global state and formats them as text. Start-up moments and
 * scene waits go into fixed arrays under one mutex, while the heap counters are relaxed atomics
 * that take no lock. Report reads both kinds.
 */
#include "engine/core/RunStats.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {
using Clock = std::chrono::steady_clock;
// Set during static initialisation; code that runs earlier in that phase must not ask for the
// time.
const Clock::time_point gStart = Clock::now();

struct Moment {
  const char* name = nullptr;
  double seconds = 0;
};
std::array<Moment, 16> gMoments;  // in the order they happened
size_t gMomentCount = 0;
// Moments come from the main thread and the loader beside it.
std::mutex gMomentLock;

struct SceneWait {
  char scene[32] = {};
  double seconds = 0;
};
std::array<SceneWait, 16> gSceneWaits;
size_t gSceneWaitCount = 0;

std::atomic<uint64_t> gBytes{0}, gPeak{0}, gAllocations{0};
std::atomic<bool> gCounted{false};
// Per thread, so a driver call on one thread leaves the others' allocations counted. A depth
// rather than a flag lets scopes nest.
thread_local int tDriverDepth = 0;

std::string Megabytes(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}
}  // namespace

namespace RunStats {
double SecondsSinceStart() { return std::chrono::duration<double>(Clock::now() - gStart).count(); }

// Stores the pointer, not the text, and compares by content, so equal names from different
// literals count as one moment. Once the array is full, new names are dropped silently.
void Mark(const char* moment) {
  const std::lock_guard lock(gMomentLock);
  for (size_t i = 0; i < gMomentCount; ++i)
    if (std::strcmp(gMoments[i].name, moment) == 0) return;
  if (gMomentCount < gMoments.size()) gMoments[gMomentCount++] = {moment, SecondsSinceStart()};
}

double MomentOf(const char* moment) {
  const std::lock_guard lock(gMomentLock);
  for (size_t i = 0; i < gMomentCount; ++i)
    if (std::strcmp(gMoments[i].name, moment) == 0) return gMoments[i].seconds;
  return -1;
}

void SceneChange(const std::string& scene, double waitSeconds) {
  const std::lock_guard lock(gMomentLock);
  if (gSceneWaitCount == gSceneWaits.size()) return;
  SceneWait& wait = gSceneWaits[gSceneWaitCount++];
  // Copied because the caller's string may not last; names longer than 31 characters are cut to
  // fit with the terminator.
  std::snprintf(wait.scene, sizeof wait.scene, "%s", scene.c_str());
  wait.seconds = waitSeconds;
}

Heap heap() {
  return {gCounted.load(std::memory_order_relaxed), gBytes.load(std::memory_order_relaxed),
          gPeak.load(std::memory_order_relaxed), gAllocations.load(std::memory_order_relaxed)};
}

// Holds the lock throughout, so it must not call Mark or MomentOf, which take the same
// non-recursive mutex. heap() takes no lock.
std::string Report() {
  const std::lock_guard lock(gMomentLock);
  std::string out = "Start-up:";
  char part[96];
  for (size_t i = 0; i < gMomentCount; ++i) {
    std::snprintf(part, sizeof part, "%s %s %.3f s", i ? "," : "", gMoments[i].name, gMoments[i].seconds);
    out += part;
  }
  if (gMomentCount == 0) out += " nothing measured";
  const Heap h = heap();
  out += "\nHeap: ";
  if (!h.counted)
    out += "not counted in this program";
  else
    out += Megabytes(h.bytes) + " in use, " + Megabytes(h.peakBytes) + " at most, " +
           std::to_string(h.allocations) + " allocations (the graphics driver's apart)";
  out += "\n";
  if (gSceneWaitCount == 0) return out;
  out += "Scene changes (from the last picture of the scene before to the first):";
  for (size_t i = 0; i < gSceneWaitCount; ++i) {
    std::snprintf(part, sizeof part, "%s %s %.3f s", i ? "," : "", gSceneWaits[i].scene,
                  gSceneWaits[i].seconds);
    out += part;
  }
  return out + "\n";
}

// Must neither lock gMomentLock nor allocate: Report builds strings while holding that lock, and a
// counting operator new comes back here.
void Allocated(std::size_t bytes) {
  gCounted.store(true, std::memory_order_relaxed);
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // fetch_add returns the value before the addition, so bytes is added again to get the new total.
  const uint64_t now = gBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  uint64_t peak = gPeak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak. With now at 120 and peak at 100, another thread storing 130
  // makes the exchange fail, and the loop ends with 130 kept.
  while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void Released(std::size_t bytes) { gBytes.fetch_sub(bytes, std::memory_order_relaxed); }

bool InDriver() { return tDriverDepth > 0; }

DriverScope::DriverScope() { ++tDriverDepth; }
DriverScope::~DriverScope() { --tDriverDepth; }
}  // namespace RunStats
