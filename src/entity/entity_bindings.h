#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The component base, the name table, the enable callbacks and signal handles. Takes the global module.
void BindEntityCore(Engine::ScriptModule& globals);

}  // namespace Quorvel
