#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

void BindMaterials(Engine::ScriptModule& globals);
void BindSceneLoads(Engine::ScriptModule& globals);

/// The stored types of materials and meshes, and the reader of the material table.
void RegisterScenePoolTypes();

}  // namespace Quorvel
