#pragma once

#include <span>
#include <string_view>

#include "render/core/pipeline_context.h"

namespace Quorvel {

/// The small routines that the drawing steps share.
class RenderPipelineUtil {
 public:
  /// Culls for the context's camera. A simple cull finds renderers only.
  static void GetCullingResults(const PipelineContext& context, bool isSimpleCull, CullingResults& results);

  /// With no tags it logs an error and gives settings that draw nothing.
  static DrawingSettings CreateDrawingSettings(const PipelineContext& context, std::span<const PropertyId> tags,
                                               SortingCriteria sorting);
  /// Swaps the two common sortings for the configured ones, if that is switched on.
  static SortingCriteria TryGetOptimizeSortingCriteria(const PipelineContext& context, SortingCriteria sorting);
  /// A mask with the Default bit also gets the quality-limited bits that the quality level allows.
  static FilteringSettings CreateFilteringSettings(const PipelineContext& context, RenderQueueRange queues,
                                                   int32_t layerMask, uint32_t renderingLayerMask);

  /// Binds the camera's target, then as BlitInDrawMesh.
  static void BlitToBackBuffer(PipelineContext& context, CommandList& commands, RenderTargetId colorTarget,
                               Material* material);
  /// Covers the camera's rectangle with the material, whose "_MainTex" is `colorTarget`, and executes the list.
  static void BlitInDrawMesh(PipelineContext& context, CommandList& commands, RenderTargetId colorTarget,
                             Material* material);

  /// Runs the camera's off-screen image through a material into the other intermediate texture, where drawing goes on
  /// with the same depths. Executes the list.
  static void ProcessImage(PipelineContext& context, CommandList& commands, Material* material,
                           int pass = CommandList::kAllPasses);
  /// After drawing from another point of view, mirrored or not.
  static void RestoreCameraView(PipelineContext& context);

  static void SetKeyword(PipelineContext& context, std::string_view cmdName, PropertyId keyword, bool value);

  /// The sun, or else the brightest directional light, as an index into the visible lights; -1 if there is none.
  static int GetMainLightIndex(const PipelineContext& context);

  /// For the developer tools. Null switches an override off.
  static void SetOverrideMaterial(Material* opaque, Material* transparent);
  static void SetOverdrawMaterial(Material* material);

  static inline Ref<Material> overrideOpaqueMaterial;
  static inline Ref<Material> overrideTransparentMaterial;
  /// For the main camera's transparent pass, while there is no transparent override.
  static inline Ref<Material> overdrawMaterial;
};

class RenderingUtils {
 public:
  static Mesh* FullscreenMesh() { return &Mesh::FullscreenQuad(); }
};

}  // namespace Quorvel
