#include "engine/core/TemplatePool.h"

#include <algorithm>

#include "engine/content/SceneLoader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

TemplatePool::~TemplatePool() { Clear(); }

void TemplatePool::Reserve(const std::shared_ptr<Template>& original, int count) {
  // Bounds what content can ask for: a spawn beyond it is built when it happens. The
  // depth stops templates that copy themselves (a drone dropping drones).
  constexpr int kMostCopies = 64;
  constexpr int kMostDepth = 4;
  if (!original || count <= 0 || depth_ >= kMostDepth) return;
  count = std::min(count, kMostCopies);
  Shelf* shelf = Find(*original);
  if (!shelf) {
    shelves_.push_back({original, {}});
    shelf = &shelves_.back();
  }
  // Nested reserves may add shelves: this one is found again by its place.
  const auto index = static_cast<size_t>(shelf - shelves_.data());
  for (int i = 0; i < count; ++i) {
    auto built = SceneLoader::BuildTemplate(*original);
    if (!built.ok()) {
      for (auto& e : built.errors) Log::Write(e);
      return;
    }
    GameObject* root = built.objects.front().get();
    // Off while it waits: the platform systems that serve every made component
    // (sound, drawing) pass over it.
    Copy copy{std::move(built.objects), root->activeSelf()};
    root->SetActive(false);
    std::vector<const Behaviour*> behaviours;
    for (auto& o : copy.objects) {
      waitingComponents_ += o->components().size();
      for (auto& c : o->components())
        if (auto* b = c->As<Behaviour>()) behaviours.push_back(b);
    }
    waitingObjects_ += copy.objects.size();
    shelves_[index].copies.push_back(std::move(copy));
    // What the copy itself may copy once it plays (a drone's loot) waits here too.
    ++depth_;
    for (const Behaviour* b : behaviours) b->ReserveCopies(*this);
    --depth_;
  }
}

TemplatePool::Objects TemplatePool::Take(const Template& original) {
  Shelf* shelf = Find(original);
  if (!shelf || shelf->copies.empty()) return {};
  // The oldest first, so copies join the world in the order they were built.
  Copy copy = std::move(shelf->copies.front());
  shelf->copies.erase(shelf->copies.begin());
  waitingObjects_ -= copy.objects.size();
  for (auto& o : copy.objects) waitingComponents_ -= o->components().size();
  copy.objects.front()->SetActive(copy.rootActive);
  return std::move(copy.objects);
}

size_t TemplatePool::Waiting(const Template& original) const {
  const Shelf* shelf = Find(original);
  return shelf ? shelf->copies.size() : 0;
}

void TemplatePool::Clear() {
  shelves_.clear();
  waitingObjects_ = waitingComponents_ = 0;
}

TemplatePool::Shelf* TemplatePool::Find(const Template& original) {
  for (auto& shelf : shelves_)
    if (shelf.original.get() == &original) return &shelf;
  return nullptr;
}

const TemplatePool::Shelf* TemplatePool::Find(const Template& original) const {
  return const_cast<TemplatePool*>(this)->Find(original);
}
