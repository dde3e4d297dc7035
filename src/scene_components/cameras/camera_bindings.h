#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

void BindSceneCameras(Engine::ScriptModule& globals);

}  // namespace Quorvel
