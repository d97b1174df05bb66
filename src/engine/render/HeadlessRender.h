#pragma once
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

// Draws nothing: keeps the last frame's list and counts frames, so tests can ask what
// was on screen. The screen size is a setting (1920 x 1080 unless changed).
class HeadlessRender : public RenderBackend {
 public:
  int width = 1920, height = 1080;

  HeadlessRender() { last_.Reserve(2048, 8192); }  // keeping a frame then allocates nothing

  int ScreenWidth() const override { return width; }
  int ScreenHeight() const override { return height; }
  void Draw(const DrawList& frame) override;

  const DrawList& last() const { return last_; }
  int frames() const { return frames_; }
  // The commands of the last frame drawn for objects of that name, world then UI.
  std::vector<const DrawCommand*> For(const std::string& objectName) const;

 private:
  DrawList last_;
  int frames_ = 0;
};
