#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The entity cut-scene controller, billboards and the screen followers.
void BindCutSceneComponents(Engine::ScriptModule& globals);

}  // namespace Quorvel
