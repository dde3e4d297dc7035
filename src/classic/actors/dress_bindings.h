#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The classic actors' attachments, change of skin and skin anchors, for templates and scripts.
void RegisterClassicDressTypes();
void BindClassicDress(Engine::ScriptModule& globals);

}  // namespace Quorvel
