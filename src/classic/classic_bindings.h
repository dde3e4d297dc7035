#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The classic gameplay components, for templates and scripts.
void RegisterClassicTypes();
void BindClassicGameplay(Engine::ScriptModule& globals);

}  // namespace Quorvel
