#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

void BindStreamedScenes(Engine::ScriptModule& globals);
/// Makes this layer's components known to archives, and has the start-up configuration's walk masks read.
void RegisterSceneTypes();

}  // namespace Quorvel
