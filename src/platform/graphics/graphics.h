#pragma once

#include "platform/graphics/resources/picture.h"
#include "platform/objects/callbacks/listeners.h"

namespace Engine {

class Camera;
class CommandList;
class Material;
class RenderPipeline;
class RenderPipelineAsset;
class RenderTexture;
class ScriptModule;
class Texture;

/// Draws each frame: the cameras through the pipeline, then the overlay. Without a window all of it runs on the null
/// device.
class Graphics {
 public:
  /// Makes the graphics types known to archives and Resources, and joins the frame until the application quits, when
  /// it also resets. Calling it again is harmless.
  static void Install();
  /// Disposes the pipeline and forgets its asset, the settings, the shader globals and the temporary textures.
  static void Reset();

  /// The Render phase. Cameras with a target texture come first, so that the screen shows this frame's picture of
  /// them; within each kind, lower depths first. A screen that no camera draws to is black.
  static void RenderFrame();
  /// Draws one camera now, enabled or not.
  static void RenderCamera(Camera& camera);

  static RenderPipelineAsset* PipelineAsset();
  /// A change disposes the pipeline, and the next frame has the new asset make one. With no asset, each camera just
  /// draws its opaque renderers, the sky and its transparent renderers, without lights.
  static void SetPipelineAsset(RenderPipelineAsset* asset);
  /// The one that the asset made; null until it has.
  static RenderPipeline* CurrentPipeline();

  /// Runs the commands now, outside any camera.
  static void Execute(const CommandList& commands);
  /// See CommandList::Blit. A null destination is the screen.
  static void Blit(Texture* source, RenderTexture* destination, Material* material = nullptr, int pass = -1);

  /// The frame just drawn, opaque. Call it before Window::Present.
  static Picture CaptureScreen();

  static Listeners<>& OnBeginFrame();
  /// After the cameras and the overlay, for what draws over everything.
  static Listeners<>& OnEndFrame();
  /// The pipeline raises these two around each camera.
  static Listeners<Camera&>& OnBeginCamera();
  static Listeners<Camera&>& OnEndCamera();
};

/// Adds Screen, Camera, Light, Material, Shader, the textures and the renderers to the Engine module.
void BindGraphics(ScriptModule& globals);

}  // namespace Engine
