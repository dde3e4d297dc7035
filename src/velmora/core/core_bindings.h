#pragma once

namespace Engine {
class ScriptModule;
}

// Each takes the global module.
namespace Velmora {

void BindScheduler(Engine::ScriptModule& m);
void BindSignalHandle(Engine::ScriptModule& m);
/// Adds SetPosition, SetLocalPosition, SetLocalScale, FindHard and FindByName to the scripts' transforms.
void BindTransformExtensions(Engine::ScriptModule& m);

}  // namespace Velmora
