#pragma once

namespace Engine {

class ScriptModule;

/// Ray-cast hits and the colliders, in the module "Engine".
void BindPhysics(ScriptModule& engine);

}  // namespace Engine
