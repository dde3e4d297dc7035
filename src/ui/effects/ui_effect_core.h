#pragma once

#include <string_view>
#include <vector>

#include "platform/math/rect.h"
#include "platform/math/vector.h"
#include "platform/objects/object.h"
#include "ui/order/sorting_steps.h"

namespace Engine {
class Camera;
class Material;
class ParticleSystem;
class Renderer;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Quorvel {

class SRPEffectCore;

/// What an effect inside a window does to its renderers, for both shells: it moves them to the interface effect
/// layer, numbers their sorting orders inside the window's band, and passes on to their property blocks the window's
/// clip rectangle, stencil mask, fade and depth test. Its particles can run on while the game's time stands still.
class UIEffectCore {
 public:
  /// One renderer taken over.
  struct Item {
    Ref<Renderer> renderer;
    /// The keyword-cloned material in use while clipped.
    Ref<Material> clonedMaterial;
    int orignalOrder = 0;
    /// `orignalOrder` + 60000: the sort key.
    int order = 0;
    bool isClipRect = false;
  };

  /// The renderers of the effect component's culling list, the component marked as an interface asset; a missing
  /// renderer is logged with `name` and skipped.
  void TakeEffectRenderers(SRPEffectCore& effect, std::string_view name);
  /// Every renderer on the object or below it, inactive ones included.
  void TakeRenderersBelow(SceneObject& object);
  /// To the interface effect layer, recorded with its present sorting order. A renderer taken twice keeps one item.
  void TakeRenderer(Renderer& renderer);

  /// Numbers the renderers from `order` (or the fixed order above 0), below `maxOrder`, and says how many of the
  /// group's steps it took (none with a fixed order).
  int SetOverrideOrder(int order, int maxOrder);

  /// Turns clipping to `screenRect` (x min, y min, x max, y max in pixels) on for every renderer.
  void EnableClip(Vector4 screenRect);
  void DisableClip();
  /// Writes the product of the canvas groups' alphas when it changed.
  void ApplyAlpha(float alpha);
  /// Draws every renderer without depth test.
  void SetZTestOff();
  /// Copies the stencil state that the window's mask gives its graphics into every renderer; the neutral state.
  void CopyStencil(const Material& maskMaterial);
  void ResetStencil();
  /// Every renderer on exactly when not culled: those of the effect and those of the active particle systems on the
  /// object or below it.
  void SetCulled(SceneObject& object, bool culled);
  /// Property blocks dropped, shared materials given back, the record emptied.
  void ForgetAll();

  /// Remembers the real time, so that the first step at time scale zero is one frame long.
  void PrimeTime(float now) { timeAtLastFrame = now; }
  /// Advances the particle systems on `object` and below it by the real time since the last call when the game's
  /// time scale is zero; they are collected once.
  void UpdateInTimeScaleZero(SceneObject& object, float now, float timeScale);

  /// The corners of `rect`, in the space of `root`, in screen pixels of `camera`.
  static Vector4 ScreenRect(const Rect& rect, const Transform& root, const Camera& camera);

  std::span<const Item> Items() const { return items_; }
  float canvasGroupAlpha = 1;
  int overrideSortingOrder = 0;
  int orderOffset = 0;
  float deltaTime = 0;
  float timeAtLastFrame = 0;

 private:
  std::vector<Item> items_;
  std::vector<OrderedRenderer> sortOrderList_;
  std::vector<Ref<ParticleSystem>> particleSystems_;
  bool hasParticleSystems_ = false;
};

}  // namespace Quorvel
