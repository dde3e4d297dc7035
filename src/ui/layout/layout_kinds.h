#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Adds the layout groups, the layout element, the fitter and the screen adapters to the table of kinds.
void RegisterLayoutKinds();
void BindEntityLayout(Engine::ScriptModule& globals);

}  // namespace Quorvel
