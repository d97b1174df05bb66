#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/FramePhase.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneList.h"
#include "engine/core/TemplatePool.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/store/PlayerSettings.h"
#include "engine/store/Store.h"

class Template;

// Services that differ between desktop, web and headless runs.
struct PlatformHooks {
  std::function<void(const std::string& url)> openUrl;
  // Evaluates a script in the hosting web page; empty when not inside one.
  std::function<void(const std::string& script)> evaluateScript;
  std::function<void(int width, int height, bool fullScreen)> setResolution;
};

struct EngineOptions {
  std::string contentRoot = "content";
  std::string storePath;       // empty: the per-user data folder
  bool storeInMemory = false;  // nothing read from or written to disk
  uint32_t seed = 1;
  // False where the game cannot end by itself (a web page: the player closes the tab).
  bool canQuit = true;
  // False where the game cannot take the whole screen (a page whose browser has no way to).
  bool canFullScreen = true;
};

// The world a game runs in: scene objects, behaviours, time, routines, scenes,
// input, the store and the platform systems. One engine is current at a time.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static bool Exists();

  // --- the frame ---
  // Runs one frame of realDt seconds, phase by phase (see FramePhase); the last
  // frame's input stays current.
  void Frame(float realDt);
  // Runs a frame with this input.
  void Frame(const InputFrame& frame, float realDt);
  // Runs a frame taking its input from the source (its frame time wins when set).
  void Frame(InputSource& source, float defaultDt);
  // How long each phase of the last frame took.
  const FrameTimings& frameTimings() const { return frameTimings_; }

  // --- objects ---
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  // Makes detached, fully built objects (parents before children) part of the world.
  void Adopt(std::vector<std::unique_ptr<GameObject>> objects);
  // A copy of the template: one set aside at scene load when one waits (see
  // ReserveCopies), else built now.
  GameObject* Instantiate(const std::shared_ptr<Template>& original, Vec3 position, float rotation,
                          GameObject* parent = nullptr);
  // Builds the copies every behaviour of the world says it may make in play, and sets
  // aside room for them to join the world. Scene loads do it; worlds made otherwise
  // (tests) may.
  void ReserveCopies();
  const TemplatePool& copies() const { return copies_; }
  // Destruction takes effect at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // The object's root moves to the persistent set and survives scene loads.
  void DontDestroyOnLoad(GameObject* object);

  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  // A search that found nothing is remembered until the world changes, so asking every
  // frame for something a scene lacks (a hero in a menu) costs nothing.
  template <class T>
  T* FindObjectOfType() const {
    uint64_t& miss = SearchMiss(SearchSlot<T>());
    const uint64_t now = GameObject::findVersion() + 1;  // 0: no miss remembered
    if (miss == now) return nullptr;
    for (auto& o : objects_)
      if (!o->destroyPending_ && o->activeInHierarchy())
        if (auto* t = o->GetComponent<T>()) return t;
    miss = now;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (!o->destroyPending_ && o->activeInHierarchy())
        for (auto* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // --- scenes ---
  SceneList& scenes() { return scenes_; }
  // Both load at the end of the frame; an unknown name or index logs and loads nothing.
  void LoadScene(const std::string& name);
  void LoadScene(int index);
  // Loads at once, outside the frame (start-up, tests). Returns false on failure.
  bool LoadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const { return sceneIndex_; }
  // Scenes loaded so far (a scene loaded again counts again).
  int64_t scenesLoaded() const { return scenesLoaded_; }
  // Told the name and index of every scene as it replaces the current one, reloads
  // included, before the new scene's objects are created (the runner prints the route).
  std::function<void(const std::string& name, int index)> onSceneLoad;
  const nlohmann::json& settings() const { return scenes_.settings(); }
  // Why content/project.json could not be read; empty when it was.
  const std::string& projectError() const { return projectError_; }
  // Reads the bindings file the project's "input" setting names, then the player's
  // stored bindings; returns the file's problem, or empty (also when there is none).
  std::string LoadBindings();

  // --- systems ---
  // A system made while the frame runs takes part from the next frame phase on.
  // Each system class has its own slot, so finding one is an index, not a search.
  template <class T>
  T& System() {
    if (T* found = FindSystem<T>()) return *found;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    const size_t slot = SystemSlot<T>();
    if (systemSlots_.size() <= slot) systemSlots_.resize(slot + 1, nullptr);
    systemSlots_[slot] = owned.get();
    systems_.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    const size_t slot = SystemSlot<T>();
    return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
  }

  // --- routines and timed calls (see Behaviour) ---
  void StartRoutine(Behaviour* owner, Routine routine, std::string_view name);
  void StopRoutine(Behaviour* owner, std::string_view name);
  void StopAllRoutines(Behaviour* owner);
  void InvokeRepeating(Behaviour* owner, const std::string& operation, float delay, float period);
  void CancelInvoke(Behaviour* owner, const std::string& operation);
  int runningRoutines() const;

  // --- application ---
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool canQuit() const { return canQuit_; }
  bool canFullScreen() const { return canFullScreen_; }
  void OpenURL(const std::string& url);
  bool EvaluateScript(const std::string& script);
  void SetResolution(int width, int height, bool fullScreen);

  TimeState time;
  Input input;
  // The device controls behind the virtual inputs: the content's "input" file with the
  // player's own keys and buttons from the store over it (LoadBindings).
  InputBindings bindings;
  Store store;
  PlayerSettings playerSettings;  // read from the store at start
  PlatformHooks hooks;

  // Called by GameObject when activation changes under it.
  void OnObjectDeactivated(GameObject* object);
  void RegisterBehaviour(Behaviour* b);

 private:
  struct RoutineEntry;
  struct InvokeEntry;
  void AdvanceClock(float realDt);
  void RunPhase(FramePhase phase, const InputFrame* frame);
  void RunPendingCreates();
  void TickBehaviours();
  void RunRoutines();
  void RunInvokes();
  void RunPhysicsSteps();
  void ProcessDestroyed();
  void DestroyComponentNow(Component* component);
  void ProcessSceneLoad();
  void MarkDestroyed(GameObject* object);
  void DestroyNow(const std::vector<GameObject*>& doomed);
  static void CollectSubtree(GameObject* o, std::vector<GameObject*>& out);
  bool SwitchScene(int index);
  void ResumeRoutine(RoutineEntry& entry);
  void ReserveFrameRoom();
  void KeepRootsOfSurvivors();
  template <class F>
  void ForEachSystem(F f);
  static size_t NextSystemSlot();
  static size_t NextSearchSlot();
  template <class T>
  static size_t SearchSlot() {
    static const size_t slot = NextSearchSlot();
    return slot;
  }
  uint64_t& SearchMiss(size_t slot) const;
  template <class T>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // live behaviours in creation order
  std::vector<Ref<Behaviour>> pendingCreate_;
  InputFrame sourceFrame_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  // Kept storage for destruction rounds.
  std::vector<Ref<GameObject>> objectsGoing_;
  std::vector<Ref<Component>> componentsGoing_;
  std::vector<GameObject*> doomedScratch_, dyingScratch_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  // Finished entries kept for the next routines, so starting one in play allocates nothing.
  std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;
  std::vector<InvokeEntry> invokes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;  // in creation order
  TemplatePool copies_;
  FrameTimings frameTimings_;
  std::vector<EngineSystem*> systemSlots_;      // by SystemSlot<T>(), none where not made
  mutable std::vector<uint64_t> searchMisses_;  // by SearchSlot<T>(): findVersion + 1 of the last miss
  std::string projectError_;
  SceneList scenes_;
  std::string sceneName_;
  int sceneIndex_ = -1;
  int64_t scenesLoaded_ = 0;
  int pendingScene_ = -1;
  bool quitRequested_ = false;
  bool canQuit_ = true;
  bool canFullScreen_ = true;
  Engine* previous_ = nullptr;
};
