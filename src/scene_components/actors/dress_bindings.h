#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The entity actors' attachments and change of skin.
void BindActorDress(Engine::ScriptModule& globals);
/// Their component kinds.
void RegisterActorDressKinds();

}  // namespace Quorvel
