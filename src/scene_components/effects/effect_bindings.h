/*
 * Declares the call that makes the scene effect classes known to scripts.
 */
#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

void BindSceneEffects(Engine::ScriptModule& globals);

}  // namespace Quorvel
