#pragma once

namespace Quorvel {

/// Adds the follow camera, the camera shake and the two followers of transforms.
void RegisterSceneCameraKinds();

}  // namespace Quorvel
