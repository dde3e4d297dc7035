#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The classic 3D model in a window.
void BindClassicUI(Engine::ScriptModule& globals);

}  // namespace Quorvel
