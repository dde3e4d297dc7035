#pragma once

namespace Engine {

class ScriptModule;

/// Installs the canvases, makes the classic graphics known to archives and has them updated every frame.
/// Calling it again is harmless.
void InstallClassicGraphics();

/// Adds Graphic, Image, RawImage, Text, CanvasScaler and GraphicRaycaster to the Engine.UI module.
void BindClassicGraphics(ScriptModule& globals);

}  // namespace Engine
