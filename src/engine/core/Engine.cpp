#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineFramePool.h"
#include "engine/core/Template.h"
#include "engine/input/PlayerBindings.h"

namespace {
Engine* gCurrent = nullptr;
// Waits and timers count down by float frame times; without this slack a wait of
// 0.5 s at 50 frames per second would end one frame late on rounding alone.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

struct Engine::RoutineEntry {
  Ref<Behaviour> owner;
  Behaviour* ownerKey = nullptr;  // identity for stop-by-owner, valid while owner lives
  std::string name;
  Routine::Handle handle;
  int64_t suspendedFrame = 0;
  bool dead = false;
  bool running = false;
};

struct Engine::InvokeEntry {
  Ref<Behaviour> owner;
  Behaviour* ownerKey = nullptr;
  std::string operation;
  float remaining = 0;
  float period = 0;
  int64_t startFrame = 0;
  bool dead = false;
};

Engine::Engine(EngineOptions options)
    : canQuit_(options.canQuit), canFullScreen_(options.canFullScreen), previous_(gCurrent) {
  gCurrent = this;
  ReserveFrameRoom();
  Assets::SetContentRoot(options.contentRoot);
  Random::Seed(options.seed);
  if (options.storeInMemory)
    store.OpenInMemory();
  else
    store.Open(options.storePath);
  playerSettings.Read(store);
  hooks.openUrl = [](const std::string& url) { Log::Write("Open URL: " + url); };
  hooks.setResolution = [](int w, int h, bool full) {
    Log::Write("Resolution: " + std::to_string(w) + "x" + std::to_string(h) +
               (full ? " full screen" : " windowed"));
  };
  projectError_ = scenes_.Load(options.contentRoot);
  if (!projectError_.empty() && Assets::Exists("project.json")) Log::Write(projectError_);
}

Engine::~Engine() {
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  std::vector<GameObject*> all;
  for (auto& o : objects_) all.push_back(o.get());
  DestroyNow(all);
  copies_.Clear();       // their components still know the systems
  systemSlots_.clear();  // a system going away finds no other
  systems_.clear();
  // A game that ends without saving still keeps what it wrote (clearing progress too).
  if (store.unsaved()) store.Save();
  gCurrent = previous_;
}

std::string Engine::LoadBindings() {
  const auto& all = settings();
  const auto file = all.find("input");
  if (file == all.end() || !file->is_string()) return {};
  const std::string path = file->get<std::string>();
  if (auto error = bindings.Load(Assets::FullPath(path), path); !error.empty()) return error;
  PlayerBindings::Read(store, bindings);
  return {};
}

Engine& Engine::Get() { return *gCurrent; }
bool Engine::Exists() { return gCurrent != nullptr; }

size_t Engine::NextSystemSlot() {
  static size_t next = 0;
  return next++;
}

size_t Engine::NextSearchSlot() {
  static size_t next = 0;
  return next++;
}

uint64_t& Engine::SearchMiss(size_t slot) const {
  if (searchMisses_.size() <= slot) searchMisses_.resize(slot + 1, 0);
  return searchMisses_[slot];
}

// ---------------------------------------------------------------- the frame

void Engine::Frame(InputSource& source, float defaultDt) {
  // One frame kept for every call: reading into it reuses its entries.
  sourceFrame_.frameTime = 0;
  sourceFrame_.values.clear();
  source.Next(sourceFrame_);
  Frame(sourceFrame_, sourceFrame_.frameTime > 0 ? sourceFrame_.frameTime : defaultDt);
}

void Engine::Frame(const InputFrame& frame, float realDt) {
  AdvanceClock(realDt);
  for (FramePhase phase : kFramePhases) RunPhase(phase, &frame);
}

void Engine::Frame(float realDt) {
  AdvanceClock(realDt);
  for (FramePhase phase : kFramePhases) RunPhase(phase, nullptr);
}

void Engine::AdvanceClock(float realDt) {
  // A negative or unreadable clock counts as no time (NaN fails the comparison).
  time.unscaledDeltaTime = realDt > 0 ? std::min(realDt, time.maximumDeltaTime) : 0.0f;
  time.deltaTime = time.unscaledDeltaTime * time.timeScale;
  time.time += time.deltaTime;
  ++time.frameCount;
}

template <class F>
void Engine::ForEachSystem(F f) {
  // Systems made during the loop wait for the next phase, so the list never changes
  // under it.
  for (size_t i = 0, n = systems_.size(); i < n; ++i) f(*systems_[i]);
}

// The engine's own work of each phase, then every system's; one clock read a phase.
void Engine::RunPhase(FramePhase phase, const InputFrame* frame) {
  const auto start = std::chrono::steady_clock::now();
  switch (phase) {
    case FramePhase::Input:
      if (frame) input.BeginFrame(*frame, &bindings);
      input.ForgetTouchAside();
      break;
    case FramePhase::Creations:
      RunPendingCreates();
      break;
    case FramePhase::Ticks:
      TickBehaviours();
      break;
    case FramePhase::Routines:
      RunRoutines();
      RunInvokes();
      break;
    case FramePhase::PhysicsSteps:
      RunPhysicsSteps();
      break;
    case FramePhase::Destroys:
      ProcessDestroyed();
      break;
    case FramePhase::SceneLoad:
      ProcessSceneLoad();
      break;
    default:
      break;  // the systems' alone
  }
  ForEachSystem([&](EngineSystem& s) { s.RunPhase(phase, time.deltaTime); });
  frameTimings_[phase] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Engine::RunPendingCreates() {
  // Creation runs once a behaviour is active and enabled; it may create more objects.
  for (size_t i = 0; i < pendingCreate_.size(); ++i) {
    Behaviour* b = pendingCreate_[i].get();
    if (!b || b->created_ || !b->isActiveAndEnabled() || b->gameObject()->destroyPending_) continue;
    b->created_ = true;
    b->OnCreate();
  }
  std::erase_if(pendingCreate_, [](const Ref<Behaviour>& r) { return !r || r->created_; });
}

void Engine::TickBehaviours() {
  // Behaviours added during the ticks wait for the next frame.
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b->created_ && b->isActiveAndEnabled()) b->OnTick();
  }
}

void Engine::RunPhysicsSteps() {
  time.accumulator += time.deltaTime;
  int steps = 0;
  const float dt = time.fixedDeltaTime;
  while (time.accumulator + kTimeSlack >= dt && steps < time.maxStepsPerFrame) {
    time.accumulator -= dt;
    ++steps;
    time.inPhysicsStep = true;
    RunPendingCreates();
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count && i < behaviours_.size(); ++i) {
      Behaviour* b = behaviours_[i];
      if (b->created_ && b->isActiveAndEnabled()) b->OnPhysicsStep();
    }
    ForEachSystem([dt](EngineSystem& s) { s.PhysicsStep(dt); });
    time.inPhysicsStep = false;
  }
  // Time beyond the step cap is dropped rather than replayed in a burst later.
  if (steps == time.maxStepsPerFrame) time.accumulator = std::min(time.accumulator, dt);
}

// ---------------------------------------------------------------- objects

void Engine::RegisterBehaviour(Behaviour* b) {
  behaviours_.push_back(b);
  pendingCreate_.push_back(Ref<Behaviour>(b));
}

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(name);
  if (parent) object->transform().SetParent(&parent->transform(), false);
  GameObject* raw = object.get();
  std::vector<std::unique_ptr<GameObject>> list;
  list.push_back(std::move(object));
  Adopt(std::move(list));
  return raw;
}

void Engine::Adopt(std::vector<std::unique_ptr<GameObject>> objects) {
  GameObject::ActivationChanged();
  // The newcomers are found by their places, not listed apart: callbacks may add more
  // objects behind them, but nothing leaves the list before the frame's end.
  const size_t first = objects_.size(), count = objects.size();
  for (auto& o : objects) {
    o->engine_ = this;
    objects_.push_back(std::move(o));
  }
  for (size_t k = first; k < first + count; ++k)
    for (auto& c : objects_[k]->components_) {
      c->live_ = true;
      if (auto* b = c->As<Behaviour>()) RegisterBehaviour(b);
    }
  // By index: enable callbacks may add components.
  for (size_t k = first; k < first + count; ++k) {
    GameObject* o = objects_[k].get();
    for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->RefreshActivation();
  }
}

GameObject* Engine::Instantiate(const std::shared_ptr<Template>& original, Vec3 position, float rotation,
                                GameObject* parent) {
  if (!original) return nullptr;
  auto objects = copies_.Take(*original);
  if (!objects.empty()) {
    ForEachSystem([&](EngineSystem& s) { s.CopyJoining(objects); });
  } else {
    auto built = SceneLoader::BuildTemplate(*original);
    if (!built.ok()) {
      for (auto& e : built.errors) Log::Write(e);
      return nullptr;
    }
    objects = std::move(built.objects);
  }
  GameObject* root = objects.front().get();
  if (parent) root->transform().SetParent(&parent->transform(), false);
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  Adopt(std::move(objects));
  return root;
}

void Engine::ReserveCopies() {
  // Objects switched off count too: a group of enemies switched on later drops loot.
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (auto* b = c->As<Behaviour>()) b->ReserveCopies(copies_);
  // What taking every copy adds, so that none of it grows a list in play; a destruction
  // round holds at most every object.
  const size_t components = copies_.WaitingComponents();
  const size_t objects = objects_.size() + copies_.WaitingObjects();
  objects_.reserve(objects);
  for (auto* list : {&destroyQueue_, &objectsGoing_}) list->reserve(objects);
  for (auto* list : {&doomedScratch_, &dyingScratch_}) list->reserve(objects);
  behaviours_.reserve(behaviours_.size() + components);
  pendingCreate_.reserve(pendingCreate_.size() + components);
  ForEachSystem([&](EngineSystem& s) { s.SetAsideRoom(copies_); });
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  destroyQueue_.push_back(Ref<GameObject>(object));
  MarkDestroyed(object);
}

void Engine::Destroy(Component* component) {
  if (component) componentDestroyQueue_.push_back(Ref<Component>(component));
}

void Engine::MarkDestroyed(GameObject* object) {
  object->destroyPending_ = true;
  for (Transform* child : object->transform().children()) MarkDestroyed(child->gameObject());
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->transform().root()->gameObject();
  root->survivesLoads_ = true;
}

GameObject* Engine::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void Engine::OnObjectDeactivated(GameObject* object) {
  // A routine ends with its owner's deactivation.
  for (auto& r : routines_) {
    Behaviour* owner = r->owner.get();
    if (owner && owner->gameObject()->transform().IsChildOf(&object->transform())) r->dead = true;
  }
}

// The object and everything below it, parents first, each once.
void Engine::CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
  if (o->dying_) return;
  o->dying_ = true;
  o->destroyPending_ = true;
  out.push_back(o);
  for (Transform* c : o->transform().children()) CollectSubtree(c->gameObject(), out);
}

void Engine::DestroyNow(const std::vector<GameObject*>& doomed) {
  // Whole subtrees go; marking them first keeps the callbacks below from queuing them
  // again. The list's storage is kept for the next time (taken, in case a callback
  // comes back here).
  std::vector<GameObject*> all = std::move(dyingScratch_);
  all.clear();
  for (GameObject* o : doomed) CollectSubtree(o, all);
  // Callbacks may add components to the dying objects: walk by index.
  for (GameObject* o : all)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->activated_) continue;
      c->activated_ = false;
      c->OnDisable();
    }
  for (GameObject* o : all)
    for (size_t i = 0; i < o->components_.size(); ++i)
      if (auto* b = o->components_[i]->As<Behaviour>(); b && b->created_) b->OnDestroyed();
  auto dying = [](const Behaviour* b) { return b->gameObject()->dying_; };
  std::erase_if(behaviours_, dying);
  // Entries still running have live owners; dead ones may point at freed ones.
  for (auto& r : routines_)
    if (!r->dead && dying(r->ownerKey)) r->dead = true;
  for (auto& inv : invokes_)
    if (!inv.dead && dying(inv.ownerKey)) inv.dead = true;
  for (GameObject* o : all) o->transform().SetParent(nullptr, false);
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dying_; });
  GameObject::HierarchyChanged();
  all.clear();
  dyingScratch_ = std::move(all);
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->activated_) {
    c->activated_ = false;
    c->OnDisable();
  }
  if (auto* b = c->As<Behaviour>()) {
    if (b->created_) b->OnDestroyed();
    StopAllRoutines(b);
    CancelInvoke(b, {});
    std::erase(behaviours_, b);
  }
  std::erase_if(c->gameObject()->components_,
                [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  GameObject::HierarchyChanged();
}

void Engine::ProcessDestroyed() {
  // What the callbacks of one round destroy goes in the next round, still this frame;
  // the cap only stops objects that destroy-and-create each other for ever.
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds && (!destroyQueue_.empty() || !componentDestroyQueue_.empty());
       ++round) {
    // Swapped with lists kept between frames, so queuing in steady play allocates nothing.
    componentsGoing_.swap(componentDestroyQueue_);
    for (auto& ref : componentsGoing_)
      if (Component* c = ref.get()) DestroyComponentNow(c);
    componentsGoing_.clear();
    objectsGoing_.swap(destroyQueue_);
    doomedScratch_.clear();
    for (auto& ref : objectsGoing_)
      if (GameObject* o = ref.get()) doomedScratch_.push_back(o);
    objectsGoing_.clear();
    if (!doomedScratch_.empty()) DestroyNow(doomedScratch_);
  }
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(const std::string& name) {
  const int index = scenes_.IndexOf(name);
  if (index < 0) {
    Log::Write("Scene \"" + name + "\" is not in the scene list; nothing loaded");
    return;
  }
  pendingScene_ = index;
}

void Engine::LoadScene(int index) {
  if (index < 0 || index >= scenes_.Count()) {
    const std::string range =
        scenes_.Count() == 0 ? "the scene list is empty" : "0 to " + std::to_string(scenes_.Count() - 1);
    Log::Write("Scene index " + std::to_string(index) + " is outside the scene list (" + range +
               "); nothing loaded");
    return;
  }
  pendingScene_ = index;
}

bool Engine::LoadSceneNow(const std::string& name) {
  const int index = scenes_.IndexOf(name);
  if (index < 0) {
    Log::Write("Scene \"" + name + "\" is not in the scene list; nothing loaded");
    return false;
  }
  return SwitchScene(index);
}

void Engine::ProcessSceneLoad() {
  if (pendingScene_ < 0) return;
  const int index = std::exchange(pendingScene_, -1);
  SwitchScene(index);
}

bool Engine::SwitchScene(int index) {
  // Build the new scene completely first: a scene that fails to load leaves the
  // current one running.
  auto built = SceneLoader::BuildScene(scenes_.At(index).file, scenes_.PlaceOf(index));
  if (!built.ok()) {
    for (auto& e : built.errors) Log::Write(e);
    return false;
  }
  KeepRootsOfSurvivors();
  std::vector<GameObject*> doomed;
  for (auto& o : objects_)
    if (!o->parent() && !o->survivesLoads_) doomed.push_back(o.get());
  DestroyNow(doomed);
  input.WithdrawOffers();
  input.SetCapturing(false);  // whatever was waiting for a key went with the scene
  sceneName_ = scenes_.At(index).name;
  sceneIndex_ = index;
  ++scenesLoaded_;
  // A scene's physics steps fall on the same frames however it was reached, so a
  // replay recorded from the scene's start plays the same within a whole game.
  time.accumulator = 0;
  if (onSceneLoad) onSceneLoad(sceneName_, index);
  copies_.Clear();  // sized for the scene that went
  Adopt(std::move(built.objects));
  ReserveCopies();
  return true;
}

void Engine::KeepRootsOfSurvivors() {
  // A marked object below unmarked ones survives with its whole tree, as if its root
  // had been marked at run time.
  for (auto& o : objects_)
    if (o->survivesLoads_ && !o->destroyPending_) o->transform().root()->gameObject()->survivesLoads_ = true;
}

// ---------------------------------------------------------------- routines

void Engine::ReserveFrameRoom() {
  // Room for more than any scene uses at once, so that play allocates nothing for its
  // routines, timed calls, creations, destructions and searches; more still work,
  // allocating.
  constexpr size_t kRoom = 64;
  routines_.reserve(kRoom);
  spareRoutines_.reserve(kRoom);
  while (spareRoutines_.size() < kRoom) spareRoutines_.push_back(std::make_unique<RoutineEntry>());
  RoutineFramePool::Reserve();
  invokes_.reserve(kRoom);
  pendingCreate_.reserve(kRoom);
  constexpr size_t kDestroyRoom = 256;
  for (auto* list : {&destroyQueue_, &objectsGoing_}) list->reserve(kDestroyRoom);
  for (auto* list : {&componentDestroyQueue_, &componentsGoing_}) list->reserve(kDestroyRoom);
  for (auto* list : {&doomedScratch_, &dyingScratch_}) list->reserve(kDestroyRoom);
  searchMisses_.reserve(kRoom);
}

void Engine::StartRoutine(Behaviour* owner, Routine routine, std::string_view name) {
  auto handle = routine.Release();
  if (!handle) return;
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    handle.destroy();  // an inactive owner cannot run routines
    return;
  }
  std::unique_ptr<RoutineEntry> entry;
  if (spareRoutines_.empty()) {
    entry = std::make_unique<RoutineEntry>();
  } else {
    entry = std::move(spareRoutines_.back());
    spareRoutines_.pop_back();
  }
  entry->owner = Ref<Behaviour>(owner);
  entry->ownerKey = owner;
  entry->name.assign(name);  // a recycled entry keeps its text's room
  entry->handle = handle;
  entry->suspendedFrame = 0;
  entry->dead = false;
  entry->running = false;
  RoutineEntry& ref = *entry;
  routines_.push_back(std::move(entry));
  ResumeRoutine(ref);
}

void Engine::ResumeRoutine(RoutineEntry& entry) {
  entry.running = true;
  entry.handle.resume();
  entry.running = false;
  entry.suspendedFrame = time.frameCount;
  if (entry.handle.done()) entry.dead = true;
}

void Engine::RunRoutines() {
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& r = *routines_[i];
    if (r.dead) continue;
    Behaviour* owner = r.owner.get();
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      r.dead = true;
      continue;
    }
    if (r.suspendedFrame >= time.frameCount) continue;  // suspended during this frame
    auto& p = r.handle.promise();
    if (p.waitFrame) {
      p.waitFrame = false;
    } else {
      p.waitSeconds -= time.deltaTime;
      if (p.waitSeconds > kTimeSlack) continue;
    }
    ResumeRoutine(r);
  }
  // Finished entries go to the spares in place of being freed.
  size_t kept = 0;
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto& r = routines_[i];
    if (!r->dead || r->running) {
      if (kept != i) routines_[kept] = std::move(r);
      ++kept;
      continue;
    }
    r->handle.destroy();
    r->handle = {};
    r->owner = {};
    r->ownerKey = nullptr;
    spareRoutines_.push_back(std::move(r));
  }
  routines_.resize(kept);
}

void Engine::StopRoutine(Behaviour* owner, std::string_view name) {
  for (auto& r : routines_)
    if (r->ownerKey == owner && r->name == name && !name.empty()) r->dead = true;
}

void Engine::StopAllRoutines(Behaviour* owner) {
  for (auto& r : routines_)
    if (r->ownerKey == owner) r->dead = true;
}

int Engine::runningRoutines() const {
  return static_cast<int>(
      std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->dead; }));
}

void Engine::InvokeRepeating(Behaviour* owner, const std::string& operation, float delay, float period) {
  invokes_.push_back({Ref<Behaviour>(owner), owner, operation, delay, period, time.frameCount, false});
}

void Engine::CancelInvoke(Behaviour* owner, const std::string& operation) {
  for (auto& i : invokes_)
    if (i.ownerKey == owner && (operation.empty() || i.operation == operation)) i.dead = true;
}

void Engine::RunInvokes() {
  const size_t count = invokes_.size();
  for (size_t i = 0; i < count; ++i) {
    if (invokes_[i].dead || invokes_[i].startFrame >= time.frameCount) continue;
    Behaviour* owner = invokes_[i].owner.get();
    if (!owner) {
      invokes_[i].dead = true;
      continue;
    }
    if (!owner->isActiveAndEnabled()) continue;
    invokes_[i].remaining -= time.deltaTime;
    if (invokes_[i].remaining > kTimeSlack) continue;
    const std::string op = invokes_[i].operation;
    if (invokes_[i].period > 0)
      invokes_[i].remaining += invokes_[i].period;
    else
      invokes_[i].dead = true;
    owner->CallOperation(op);  // may add entries: index-based access stays valid
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

// ---------------------------------------------------------------- application

void Engine::OpenURL(const std::string& url) {
  if (hooks.openUrl) hooks.openUrl(url);
}

bool Engine::EvaluateScript(const std::string& script) {
  if (!hooks.evaluateScript) return false;
  hooks.evaluateScript(script);
  return true;
}

void Engine::SetResolution(int width, int height, bool fullScreen) {
  if (hooks.setResolution) hooks.setResolution(width, height, fullScreen);
}

// ---------------------------------------------------------------- Time facade

float Time::deltaTime() {
  if (!Engine::Exists()) return 0;
  const auto& t = Engine::Get().time;
  return t.inPhysicsStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Exists() ? Engine::Get().time.unscaledDeltaTime : 0; }
float Time::timeScale() { return Engine::Exists() ? Engine::Get().time.timeScale : 1; }
void Time::SetTimeScale(float scale) {
  if (Engine::Exists()) Engine::Get().time.timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() { return Engine::Exists() ? Engine::Get().time.fixedDeltaTime : 0.02f; }
double Time::time() { return Engine::Exists() ? Engine::Get().time.time : 0; }
int64_t Time::frameCount() { return Engine::Exists() ? Engine::Get().time.frameCount : 0; }
