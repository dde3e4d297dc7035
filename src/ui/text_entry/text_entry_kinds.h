#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Adds the input field and its companions to the table of kinds, and lets archives hold the classic field.
void RegisterTextEntryKinds();
/// Registers both input fields with the scripts.
void BindTextEntry(Engine::ScriptModule& globals);

}  // namespace Quorvel
