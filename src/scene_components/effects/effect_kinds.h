#pragma once

namespace Quorvel {

/// Adds the effect components of scene objects.
void RegisterSceneEffectKinds();

}  // namespace Quorvel
