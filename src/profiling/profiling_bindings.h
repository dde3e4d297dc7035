#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Quorvel.WebGL.WebGLProfiles: the two questions that the scripts may ask of the profile hub; and WebGLProfileServer.
void BindProfiles(Engine::ScriptModule& globals);

}  // namespace Quorvel
