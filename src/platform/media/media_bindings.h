#pragma once

namespace Engine {

class ScriptModule;

/// Audio clips, sources and listeners, in the module "Engine", and mixer groups in "Engine.Audio".
void BindMedia(ScriptModule& globals);

/// Stored clips and listeners.
void InstallMediaTypes();

}  // namespace Engine
