/*
 * Declares the one call that binds the scene components for scripts.
 */
#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

void BindSceneComponents(Engine::ScriptModule& globals);

}  // namespace Quorvel
