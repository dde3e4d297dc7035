#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The entity mirrors of the host's scene components that the scripts reach by themselves.
void BindSceneMirrors(Engine::ScriptModule& globals);

}  // namespace Quorvel
