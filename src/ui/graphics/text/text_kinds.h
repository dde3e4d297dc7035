#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Adds the texts, the font attachment and the mesh modifiers to the table of kinds.
void RegisterTextKinds();

/// Registers them with the scripts.
void BindEntityTexts(Engine::ScriptModule& globals);

}  // namespace Quorvel
