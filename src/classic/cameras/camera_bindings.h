#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The classic cameras, cut-scenes and click managers, for templates and scripts.
void RegisterClassicCameraTypes();
void BindClassicCameras(Engine::ScriptModule& globals);

}  // namespace Quorvel
