#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Adds the controls and the small motion and timer components to the table of kinds.
void RegisterControlKinds();

/// Registers them with the scripts. Their listener lists, events and tweens are those of the classic controls.
void BindEntityControls(Engine::ScriptModule& globals);

}  // namespace Quorvel
