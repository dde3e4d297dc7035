#pragma once

#include <cstdint>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/objects/object.h"

namespace Engine {
class Component;
class Renderer;
class SceneObject;
}  // namespace Engine

namespace Quorvel {

/// What shared blocks ask of an effect component: its object and the renderers of its culling list.
class IPropertyBlockEffect {
 public:
  virtual Component& EffectComponent() = 0;
  virtual int CullingRendererCount() const = 0;
  /// Null for a position whose renderer is missing.
  virtual Renderer* CullingRenderer(int index) const = 0;

 protected:
  ~IPropertyBlockEffect() = default;
};

/// A component that plays a fixed life over and over, or once; an effect shares blocks only if all of its do.
class IParticleLoop {
 public:
  virtual bool IsLoop() const = 0;

 protected:
  ~IParticleLoop() = default;
};

/// Gives each renderer that asks one pooled property block, gathers the frame's changes and hands every changed block
/// to its renderer once, when the frame's rendering begins. Main thread only.
///
/// Looping effects made from one object template share values: the renderer at position i of each instance has the
/// same block id, and within a frame the first value set for a property under that id is the one they all get.
class MaterialPropertyBlocks {
 public:
  /// The property ids that interface effects pass to the setters.
  struct ShaderID {
    static int zTest, stencilComp, stencil, stencilOp, stencilWriteMask, stencilReadMask, stencilRea_ColorMaskdMask,
        clipRect, alphaMultiplier, postEffectType;
  };

  /// Renderers of one effect group share blocks. On by default; the scripts may switch it.
  static inline bool isUseSharedProperytBlock = true;

  static void SetPropertyBlockColor(Renderer* renderer, int propertyId, float r, float g, float b, float a,
                                    bool isShared);
  static void SetPropertyBlockVector(Renderer* renderer, int propertyId, float x, float y, float z, float w,
                                     bool isShared);
  static void SetPropertyBlockFloat(Renderer* renderer, int propertyId, float value, bool isShared);
  static void SetPropertyBlockInt(Renderer* renderer, int propertyId, int32_t value, bool isShared);
  /// Takes the renderer's overrides away and forgets it.
  static void UnRegister(Ref<Renderer> renderer);

  static void OnEffectAwake(IPropertyBlockEffect* effect);
  static void OnEffectDestroy(IPropertyBlockEffect* effect);
  /// Groups the effects that started since the last frame.
  static void Update();
  /// Called by the pipeline before its first camera: drops the frame's shared values and hands out changed blocks.
  static void OnPipelineMonitorRenderBegin();
  static void OnGameStop();

  /// For tests and statistics.
  static int RegisteredBlockCount();
  /// The shared block id of a renderer, or -1.
  static int BlockIdOf(Ref<Renderer> renderer);
};

}  // namespace Quorvel
