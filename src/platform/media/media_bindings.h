#pragma once

namespace Engine {

class ScriptModule;

/// Audio clips and sources, in the module "Engine".
void BindMedia(ScriptModule& globals);

}  // namespace Engine
