#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Adds the entity kind and its classic twin.
void RegisterOrderKinds();
void BindOrderGroups(Engine::ScriptModule& globals);

}  // namespace Quorvel
