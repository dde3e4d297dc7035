#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Registers AssetLoadPools and GameObjects.
void BindCreation(Engine::ScriptModule& globals);

}  // namespace Quorvel
