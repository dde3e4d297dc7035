#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

void BindPlayerPrefs(Engine::ScriptModule& module);
/// WebGLLoadUtility, WebGLMemory, StringPool and their enumerations.
void BindLoading(Engine::ScriptModule& module);

}  // namespace Quorvel
