#pragma once

namespace Quorvel {

/// The kinds of cut-scenes and their timelines, and of the small scene helpers: billboards, look-at constraints and
/// host audio sources.
void RegisterCutSceneKinds();

}  // namespace Quorvel
