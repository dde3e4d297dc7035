#pragma once

#include "platform/script/script_module.h"

namespace Engine {

// The pieces of BindEngineCore. Each gets the module "Engine".
void BindMath(ScriptModule& engine);
void BindSceneObjects(ScriptModule& engine);
void BindTransforms(ScriptModule& engine);

}  // namespace Engine
