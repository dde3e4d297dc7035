#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The screen followers and name plates of both runtimes.
void RegisterFollowerTypes();
void RegisterFollowerKinds();
void BindFollowers(Engine::ScriptModule& globals);

}  // namespace Quorvel
