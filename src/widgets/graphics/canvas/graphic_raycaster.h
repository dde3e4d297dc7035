#pragma once

#include <optional>

#include "platform/input/events/raycaster.h"
#include "platform/math/bounds.h"
#include "platform/objects/behaviour.h"

namespace Engine {

class Canvas;
class CanvasRenderer;

/// One pointer position cast at one canvas: what the classic and the entity raycaster have in common.
class CanvasRay {
 public:
  CanvasRay(const Canvas& canvas, Vector2 screenPoint);

  /// Null for an overlay.
  Camera* EventCamera() const { return camera_; }
  /// From (0, 0) to (1, 1) over the screen or the camera's part of it.
  Vector2 ViewportPoint() const { return viewportPoint_; }
  bool IsInViewport() const;

  /// Appends the hit on `renderer`, unless its object faces away or lies behind the camera.
  void AppendHit(CanvasRenderer& renderer, IRaycaster& raycaster, std::vector<RaycastResult>& results) const;

 private:
  std::optional<float> DistanceTo(const Transform& transform) const;

  const Canvas& canvas_;
  Camera* camera_;
  Vector2 screenPoint_;
  Vector2 viewportPoint_;
  Ray ray_{{}, {}};
};

/// Finds the classic graphics of the canvas beside it under a pointer. A nested canvas needs a raycaster of its own.
class GraphicRaycaster : public Behaviour, public IRaycaster {
  ENGINE_OBJECT(GraphicRaycaster, Behaviour);

 public:
  bool IsActiveAndEnabled() const override { return Behaviour::IsActiveAndEnabled(); }
  void Raycast(const PointerEvent& event, std::vector<RaycastResult>& results) override;
  int SortOrderPriority() const override;
  Camera* EventCamera() const override;

 protected:
  void OnEnable() override { Raycasters::Add(*this); }
  void OnDisable() override { Raycasters::Remove(*this); }

 private:
  Canvas* GetCanvas() const;
};

}  // namespace Engine
