#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The classic actors: their movers, render, animation controller, attachments, change of skin and ghosts.
void BindClassicActors(Engine::ScriptModule& globals);

}  // namespace Quorvel
