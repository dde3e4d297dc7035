#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The small 2D fight scene: its manager and its objects, for templates and scripts.
void RegisterClassicFightTypes();
void BindClassicFight(Engine::ScriptModule& globals);

}  // namespace Quorvel
