#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The ground mover and the fight-scene object of the entity runtime.
void BindMovement(Engine::ScriptModule& globals);

}  // namespace Quorvel
