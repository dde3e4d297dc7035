#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

void BindClassicCameras(Engine::ScriptModule& globals);

}  // namespace Quorvel
