#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The classic cut-scene controller and its two companions.
void RegisterCutSceneTypes();
void BindCutScenes(Engine::ScriptModule& globals);

}  // namespace Quorvel
