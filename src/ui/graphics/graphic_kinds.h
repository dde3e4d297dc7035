#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Adds the images, their attachments, the masks, the raycaster and the camera snapshot to the table of kinds.
void RegisterGraphicKinds();

/// Registers them with the scripts. Comes before the bindings of other graphics, which build on RGUIGraphic's.
void BindEntityGraphics(Engine::ScriptModule& globals);

}  // namespace Quorvel
