#pragma once

#include <optional>
#include <vector>

#include "platform/graphics/pipeline/command_list.h"
#include "platform/graphics/pipeline/culling.h"
#include "platform/graphics/pipeline/draw_queue.h"
#include "platform/graphics/pipeline/drawing_settings.h"
#include "platform/graphics/pipeline/painter.h"

namespace Engine {

class Camera;

/// What a pipeline draws with. Every call reaches the device before it returns.
class RenderContext {
 public:
  /// Makes this the current camera: binds its target, and sets its matrices and the scene's fog and ambient light.
  void SetupCamera(Camera& camera);
  /// Ends the camera: returns the temporary textures that command lists still hold, and binds the screen.
  void Submit();

  void Execute(const CommandList& commands);

  /// Draws the renderers and canvases that pass the filter, sorted, into the bound target.
  void DrawRenderers(const CullingResults& culled, const DrawingSettings& drawing, const FilteringSettings& filter,
                     const RenderStateBlock& state = {});
  /// Draws the "ShadowCaster" pass of the opaque casters that have one of these bits and lie in the current view.
  void DrawShadows(const CullingResults& culled, uint32_t renderingLayerMask);
  /// Draws RenderSettings::skybox, if there is one, wherever nothing has written depth.
  void DrawSkybox();
  /// Draws the overlay batch groups on the screen.
  void DrawOverlay();

 private:
  struct Temporary {
    PropertyId id;
    Ref<RenderTexture> texture;
  };

  Texture* Resolve(const RenderTargetId& id) const;
  void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection);
  void DrawPasses(DrawCall call, int pass);
  void DrawInBatches(DrawCall call, const CommandList::Instances& instances);
  void DrawOneByOne(DrawCall call, const CommandList::Instances& instances);
  void DrawGroup(const BatchGroup& group, const DrawingSettings& drawing);
  void DrawTagged(DrawCall call, const DrawingSettings& drawing);

  void Run(const CommandList::BindTarget& command);
  void Run(const CommandList::ClearTarget& command);
  void Run(const CommandList::Viewport& command);
  void Run(const CommandList::Scissor& command);
  void Run(const CommandList::ViewProjection& command);
  void Run(const CommandList::InvertCulling& command);
  void Run(const CommandList::GlobalVector& command);
  void Run(const CommandList::GlobalTexture& command);
  void Run(const CommandList::GlobalKeyword& command);
  void Run(const CommandList::GetTemporary& command);
  void Run(const CommandList::ReleaseTemporary& command);
  void Run(const CommandList::BlitTexture& command);
  void Run(const CommandList::GlobalArray& command, const CommandList& list);
  void Run(const CommandList::Draw& command, const CommandList& list);
  void Run(const CommandList::DrawInstanced& command, const CommandList& list);
  void Run(const CommandList::Dispatch& command, const CommandList& list);

  Ref<Camera> camera_;
  Matrix4x4 view_;
  Matrix4x4 projection_;
  /// Of the globals right after this set the matrices; 0 for never.
  uint64_t sentVersion_ = 0;
  PixelRect viewport_;
  std::optional<PixelRect> scissor_;
  std::vector<Temporary> temporaries_;
  Ref<Material> copyMaterial_;
  MaterialPropertyBlock blitProperties_;
  DrawQueue queue_;
  Painter painter_;
};

}  // namespace Engine
