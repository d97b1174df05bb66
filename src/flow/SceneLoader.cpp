/*
 * Registers a component under the content name "SceneLoader" and passes the index given to its
 * LoadScene operation straight to the engine.
 */
#include "flow/SceneLoader.h"

#include "engine/core/Engine.h"

[[maybe_unused]] static const bool kRegisteredSceneLoader =
    ComponentRegistry::Register<flow::SceneLoader>("SceneLoader");

namespace flow {

void SceneLoader::Describe(TypeBuilder<SceneLoader>& t) { t.Operation("LoadScene", &SceneLoader::LoadScene); }

void SceneLoader::LoadScene(int level) { Engine::Get().LoadScene(level); }

}  // namespace flow
