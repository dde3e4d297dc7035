#pragma once

namespace Quorvel {

/// Adds the entity kinds of the scene components.
void RegisterSceneComponentKinds();

}  // namespace Quorvel
