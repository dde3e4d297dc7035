#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The picture attachments of classic windows, and MainCameraCullUI.
void BindPictureAttachments(Engine::ScriptModule& globals);
/// Lets archives hold the attachments of classic windows.
void RegisterPictureAttachmentTypes();

}  // namespace Quorvel
