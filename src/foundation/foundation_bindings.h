#pragma once

namespace Engine {
class ScriptModule;
}

// Each takes the global module.
namespace Quorvel {

void BindGameLayers(Engine::ScriptModule& m);
void BindStreamingAssets(Engine::ScriptModule& m);
void BindEncryptMgr(Engine::ScriptModule& m);

}  // namespace Quorvel
