#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Quorvel.WebGL.WebGLProfiles: the two questions that the scripts may ask of the profile hub.
void BindProfiles(Engine::ScriptModule& globals);

}  // namespace Quorvel
