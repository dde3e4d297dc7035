#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Adds the scroll rect and the lists to the table of kinds, and lets archives hold the classic scroll area.
void RegisterScrollKinds();
/// Registers both sorts.
void BindScrolling(Engine::ScriptModule& globals);

}  // namespace Quorvel
