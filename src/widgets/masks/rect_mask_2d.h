#pragma once

#include "platform/objects/callbacks/walk_list.h"
#include "platform/objects/facet.h"
#include "widgets/graphics/graphic.h"

namespace Engine {

/// Clips the classic graphics below it to its padded rectangle, within those of the rectangle masks above it, and culls
/// those that lie outside. Each is served by the nearest mask above it.
class RectMask2D final : public Behaviour, public ICanvasRaycastFilter {
  ENGINE_OBJECT(RectMask2D, Behaviour);

 public:
  /// The nearest enabled mask above an object, up to the canvas that it sorts with.
  static RectMask2D* Above(const SceneObject& object);
  /// The work of all enabled masks for one frame.
  static void PerformAllClipping();

  /// Left, bottom, right, top.
  Vector4 Padding() const { return padding_; }
  void SetPadding(Vector4 padding) { padding_ = padding; }
  /// Its rectangle in the space of the root canvas, without the padding.
  Rect CanvasRect() const;

  void AddClippable(Facet<IClippable> clippable);
  /// Also ends its clipping.
  void RemoveClippable(Facet<IClippable> clippable);

  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) override;
  void Describe(Fields& f) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void NotifyClippables();
  void PerformClipping();

  Vector4 padding_;
  WalkList<Facet<IClippable>> clipTargets_;
  /// What the targets were last told, and how things stood below the mask then. Nothing forces an update.
  std::optional<Rect> clipRect_;
  std::optional<std::pair<uint32_t, uint32_t>> seenVersions_;
};

}  // namespace Engine
