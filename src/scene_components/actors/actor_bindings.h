#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The entity actors: their movers, render, animation controller, attachments and change of skin.
void BindSceneActors(Engine::ScriptModule& globals);

}  // namespace Quorvel
