#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The entity cameras, their cut-scenes and followers, and the camera helpers that both runtimes share.
void BindSceneCameras(Engine::ScriptModule& globals);

}  // namespace Quorvel
