#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// WebGLSocketNetClient, and the clients in Quorvel.WebGL.
void BindNet(Engine::ScriptModule& globals);

}  // namespace Quorvel
