#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The classic actors' components, for templates, and their entity records' classic forms.
void RegisterClassicActorTypes();
/// The classic actors: their movers, render, animation controller, attachments, change of skin and ghosts.
void BindClassicActors(Engine::ScriptModule& globals);

}  // namespace Quorvel
