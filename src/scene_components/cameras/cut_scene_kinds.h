#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The kinds of cut-scenes and their timelines, and of the small scene helpers: billboards, look-at constraints and
/// host audio sources.
void RegisterCutSceneKinds();
void BindCutSceneComponents(Engine::ScriptModule& globals);

}  // namespace Quorvel
