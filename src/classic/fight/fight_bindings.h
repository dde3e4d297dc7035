#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The small 2D fight scene: its manager and its objects.
void BindClassicFight(Engine::ScriptModule& globals);

}  // namespace Quorvel
