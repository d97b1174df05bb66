#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

class Template;

// Copies of templates built while a scene loads, for what its behaviours may copy in
// play (loot, bombs): taking one is the same as building it on the spot, without the
// building (and its heap allocations) in the middle of a frame. Copies wait detached
// from the world and switched off, each whole as it was built.
class TemplatePool {
 public:
  using Objects = std::vector<std::unique_ptr<GameObject>>;

  TemplatePool() = default;
  TemplatePool(const TemplatePool&) = delete;
  TemplatePool& operator=(const TemplatePool&) = delete;
  ~TemplatePool();

  // Builds count more copies of the template (a template that cannot be built adds none).
  void Reserve(const std::shared_ptr<Template>& original, int count);
  // A waiting copy of the template, parents before children as built, its root's own
  // active flag as in the template; empty when none is left.
  Objects Take(const Template& original);
  size_t Waiting(const Template& original) const;
  // Every waiting copy and what their behaviours would switch on, for room set aside.
  size_t WaitingObjects() const { return waitingObjects_; }
  size_t WaitingComponents() const { return waitingComponents_; }
  template <class F>
  void ForEachWaiting(F&& f) const {
    for (auto& shelf : shelves_)
      for (auto& copy : shelf.copies)
        for (auto& o : copy.objects) f(static_cast<const GameObject&>(*o));
  }
  void Clear();

 private:
  struct Copy {
    Objects objects;
    bool rootActive = true;
  };
  struct Shelf {
    std::shared_ptr<Template> original;
    std::vector<Copy> copies;
  };
  Shelf* Find(const Template& original);
  const Shelf* Find(const Template& original) const;
  std::vector<Shelf> shelves_;
  size_t waitingObjects_ = 0, waitingComponents_ = 0;
  int depth_ = 0;
};
