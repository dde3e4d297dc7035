#pragma once

#include <cstdint>

#include "platform/objects/object.h"

namespace Engine {
class Renderer;
}

namespace Quorvel {

/// Hides a renderer while anyone has a reason to, so that those who hide renderers need not know of each other.
class RendererVisibles {
 public:
  /// The number of the reason's bit.
  enum class RenderingReason : int32_t { None, Culling, Anim, Material, Mesh, MeshParticle, PowerTesting, Max };

  static void SetForceRenderingOff(Renderer* renderer, bool isForceRendererOff, RenderingReason reason);
  /// The bits of its reasons; the bit of None for a renderer that is not registered.
  static int32_t GetForceRenderingOffReason(Ref<Renderer> renderer);
  /// For its owner to call at the end; the renderer may be gone by then. It stays shown or hidden as it is.
  static void UnRegister(Ref<Renderer> renderer);
  static void OnGameStop();
};

/// Tags renderers, so that a whole category can be hidden to measure what it costs.
class Renderers {
 public:
  enum class RendererTag : int32_t { Actor, Effect, Scene };

  /// A renderer keeps its first tag.
  static void Add(Renderer* renderer, RendererTag rendererTag);
  static void Remove(Ref<Renderer> renderer);
  static void SetForceRenderingOffInPowerTesting(RendererTag rendererTag, bool isForceRendererOff);
  static void OnGameStop();
};

}  // namespace Quorvel
