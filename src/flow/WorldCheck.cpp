/*
 * Checks a project's content for mistakes that show only when objects and scenes are compared with
 * one another, and returns them as lines of text. Run builds the listed scenes one by one and
 * wraps each in a SceneCheck, which examines conversations, traded items and spawn cabinets and
 * gathers the scene's exits. Those exits form a graph over scene indexes, which Run finally walks
 * from scene 0 to find levels that nothing leads to. The checks append to one shared list of
 * problems.
 */
#include "flow/WorldCheck.h"

#include <map>
#include <memory>
#include <set>
#include <typeindex>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueTrigger.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UIButton.h"
#include "items/Collectable.h"
#include "items/Trampoline.h"
#include "physics/Layers.h"
#include "player/NewPlayer.h"
#include "scenery/ViewCoverCheck.h"

namespace {

using Objects = std::vector<std::unique_ptr<GameObject>>;

// "Dog" or "BossItems/Gate/Exit": where in the scene a problem sits.
std::string PathOf(const GameObject& o) {
  std::string path = o.name;
  for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

// Pairs each component with its owner so that a problem can name the object; an object carrying
// two components of the type appears twice.
template <class T>
std::vector<std::pair<const GameObject*, T*>> All(const Objects& objects) {
  std::vector<std::pair<const GameObject*, T*>> out;
  for (auto& o : objects)
    for (T* t : o->GetComponents<T>()) out.emplace_back(o.get(), t);
  return out;
}

bool Has(const Objects& objects, const std::string& name) {
  for (auto& o : objects)
    if (o->name == name) return true;
  return false;
}

// The members are references, so what they refer to must outlive the check. The methods are const
// and can still append, because constness does not reach through the problems reference.
struct SceneCheck {
  const std::string& file;
  const Objects& objects;
  const SceneList& list;
  const std::map<std::string, Dialogue::Lines>& table;
  std::vector<std::string>& problems;

  void Problem(const GameObject& o, const std::string& what) const {
    problems.push_back(file + ": " + PathOf(o) + ": " + what);
  }

  void Conversation(const GameObject& o, const std::string& key,
                    const std::vector<DialogueTrigger::Clip>& voices, const char* phase) const {
    const auto found = table.find(key);
    if (found == table.end())
      return Problem(o, std::string(phase) + " conversation \"" + key + "\" is not in the dialogue table");
    // A conversation with no clips passes as unvoiced, and surplus clips pass too; 3 clips for 5
    // lines are reported.
    if (!voices.empty() && voices.size() < found->second.size())
      Problem(o, std::to_string(voices.size()) + " voice clips for the " +
                     std::to_string(found->second.size()) + " lines of \"" + key + "\"");
  }

  void Conversations() const {
    for (auto [o, t] : All<DialogueTrigger>(objects)) {
      Conversation(*o, t->fileName, t->audioLinesA, "the first");
      if (!t->fileNamePhase2.empty()) Conversation(*o, t->fileNamePhase2, t->audioLinesB, "the second");
    }
  }

  // Items the scene hands out: pickups and the rewards of trades.
  std::set<std::string> ItemsGiven() const {
    std::set<std::string> given;
    for (auto [o, c] : All<Collectable>(objects))
      if (c->itemType == Collectable::ItemType::InventoryItem) given.insert(c->itemName);
    for (auto [o, t] : All<DialogueTrigger>(objects)) given.insert(t->getWhichItem);
    return given;
  }

  // Asks only whether the wanted item is given somewhere in the same scene, not whether the hero
  // can get it before the trade. Items carried in from another scene do not count.
  void Trades() const {
    const std::set<std::string> given = ItemsGiven();
    for (auto [o, t] : All<DialogueTrigger>(objects))
      if (!t->requiredItem.empty() && !given.count(t->requiredItem))
        Problem(*o, "wants \"" + t->requiredItem + "\", which nothing in the scene gives");
    for (auto [o, t] : All<Trampoline>(objects))
      if (!given.count(t->requiredItem))
        Problem(*o, "the trampoline needs \"" + t->requiredItem + "\", which nothing in the scene gives");
  }

  void Destination(const GameObject& o, const std::string& name) const {
    if (list.IndexOf(name) < 0) Problem(o, "leads to \"" + name + "\", which is not in the scene list");
  }

  void Destination(const GameObject& o, int index) const {
    if (index < 0 || index >= list.Count())
      Problem(o, "leads to scene index " + std::to_string(index) + ", outside the scene list");
  }

  // The scenes this one can load, by index; destinations outside the list are reported.
  // A scene is named by a field of one of the names below on any component (an exit, the
  // splash, a film's hand-over), or by a button's call.
  std::set<int> Exits() const {
    static const std::set<std::string> kDestinations = {"loadSceneName", "nextScene", "whichLevel"};
    std::set<int> out;
    auto byName = [&](const GameObject& o, const std::string& name) {
      Destination(o, name);
      if (list.IndexOf(name) >= 0) out.insert(list.IndexOf(name));
    };
    for (auto& o : objects)
      for (Component* c : o->GetComponents<Component>()) {
        // The lookup goes by the object's dynamic type, so a new kind of component is covered once
        // it is registered with a field of a listed name. A type that is not registered
        // contributes no fields.
        const ComponentType* type = ComponentRegistry::Find(std::type_index(typeid(*c)));
        for (const FieldInfo& field : type ? type->fields : std::vector<FieldInfo>{})
          if (kDestinations.count(field.name))
            if (const nlohmann::json value = field.write(*c);
                value.is_string() && !value.get<std::string>().empty())
              byName(*o, value.get<std::string>());
      }
    for (auto [o, b] : All<UIButton>(objects))
      for (const UICall& call : b->onClick) {
        // This operation carries a scene name and the two below carry an index. A call whose
        // argument holds another type is passed over without a report.
        if (call.operation == "LoadLevel")
          if (auto* name = std::get_if<std::string>(&call.argument.value)) byName(*o, *name);
        if (call.operation == "LoadSceneOnClick" || call.operation == "LoadScene")
          if (auto* index = std::get_if<int>(&call.argument.value)) {
            Destination(*o, *index);
            // An index outside the list has just been reported and is kept out of the result, so
            // the walk in Run meets only scenes that are in the list.
            if (*index >= 0 && *index < list.Count()) out.insert(*index);
          }
      }
    return out;
  }

  // A scene counts as a level when it holds a NewPlayer; menus and films without one skip the
  // cabinet check and need not be reachable.
  bool IsLevel() const { return !All<NewPlayer>(objects).empty(); }

  void Cabinets() const {
    if (!IsLevel()) return;
    if (!Has(objects, "SpawnCabinet1")) problems.push_back(file + ": a level without \"SpawnCabinet1\"");
    // The second cabinet is required only when some Collectable in the scene carries the
    // checkpoint's item name.
    bool checkpoint = false;
    for (auto [o, c] : All<Collectable>(objects))
      checkpoint = checkpoint || c->itemName == "reachedCheckpoint";
    if (checkpoint && !Has(objects, "SpawnCabinet2"))
      problems.push_back(file + ": a checkpoint without \"SpawnCabinet2\" to revive the hero at");
  }
};

// A project that names its layers names the ones the game's code tests at their numbers.
std::vector<std::string> LayerProblems(const SceneList& list) {
  std::vector<std::string> problems;
  if (!list.settings().contains("layers")) return problems;  // content then numbers layers itself
  for (const layers::Named& layer : layers::kNamed) {
    // A negative result means the name is absent. A name listed at 9 that the code expects at 8 is
    // reported as standing at 9.
    const int found = list.LayerIndex(layer.name);
    if (found == layer.index) continue;
    const std::string where = found < 0 ? "is not in the list" : "stands at " + std::to_string(found);
    problems.push_back("project.json: /layers: \"" + std::string(layer.name) + "\" " + where +
                       "; the game's code takes it as layer " + std::to_string(layer.index));
  }
  return problems;
}

}  // namespace

std::vector<std::string> WorldCheck::Run(const std::string& contentRoot) {
  // Declared before the engine, so it is in place while the engine starts and is destroyed only
  // after it.
  LogCapture quiet;
  EngineOptions options;
  options.contentRoot = contentRoot;
  options.storeInMemory = true;
  Engine engine(options);
  if (!engine.projectError().empty()) return {};  // the content check reports it
  const Dialogue table;                           // built from the game's own texts, not from content

  const SceneList& list = engine.scenes();
  std::vector<std::string> problems = LayerProblems(list);
  std::map<int, std::set<int>> exits;
  std::set<int> levels;
  for (int i = 0; i < list.Count(); ++i) {
    auto built = SceneLoader::BuildScene(list.At(i).file);
    // A skipped scene gets no exits, so a level that can be reached only through it is reported
    // below as unreachable too.
    if (!built.ok()) continue;  // the content check reports it
    SceneCheck scene{list.At(i).file, built.objects, list, table.dialogue, problems};
    scene.Conversations();
    scene.Trades();
    scene.Cabinets();
    for (auto& p : ViewCoverCheck::Run(list.At(i).file, built.objects)) problems.push_back(p);
    exits[i] = scene.Exits();
    if (scene.IsLevel()) levels.insert(i);
  }
  // Every level can be played: the first scene leads to it.
  std::set<int> reached = {0};
  std::vector<int> open = {0};
  // Each scene enters open once, since insert reports true only for an index not met before; loops
  // between scenes therefore end. If 0 leads to 1, 1 leads back to 0 and nothing leads to level 2,
  // reached ends as 0 and 1, and level 2 is reported.
  while (!open.empty()) {
    const int at = open.back();
    open.pop_back();
    for (int next : exits[at])
      if (reached.insert(next).second) open.push_back(next);
  }
  // With an empty scene list there are no levels, so list.At(0) is not called.
  for (int level : levels)
    if (!reached.count(level))
      problems.push_back(list.At(level).file + ": no way leads to this level from \"" + list.At(0).name +
                         "\"");
  return problems;
}
