/*
 * Copies each drawn list, texts included, over the last one, so the pointers For returns describe
 * that frame only until the next Draw.
 */
#include "engine/render/HeadlessRender.h"

void HeadlessRender::Draw(const DrawList& frame) {
  last_ = frame;
  ++frames_;
}

std::vector<const DrawCommand*> HeadlessRender::For(const std::string& objectName) const {
  std::vector<const DrawCommand*> found;
  for (const auto* list : {&last_.world, &last_.ui})
    for (const DrawCommand& c : *list)
      if (c.source && c.source->name == objectName) found.push_back(&c);
  return found;
}
