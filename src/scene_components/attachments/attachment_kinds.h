#pragma once

namespace Quorvel {

/// Adds the scene attachments and the renderer mirrors that they stand on.
void RegisterSceneAttachmentKinds();

}  // namespace Quorvel
