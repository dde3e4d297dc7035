#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The classic scene's components, for scene files and scripts.
void RegisterClassicSceneTypes();
void BindClassicScenes(Engine::ScriptModule& globals);

}  // namespace Quorvel
