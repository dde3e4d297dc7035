#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The classic 3D model in a window and its shadow, for templates and scripts.
void RegisterClassicUITypes();
void BindClassicUI(Engine::ScriptModule& globals);

}  // namespace Quorvel
