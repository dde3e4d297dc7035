#pragma once

#include <optional>
#include <span>

#include "platform/graphics/resources/render_texture.h"
#include "platform/math/bounds.h"
#include "platform/math/rect.h"
#include "platform/objects/scene_object.h"

namespace Engine {

enum class CameraClearFlags : uint8_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// A view of the scene, drawn each frame while active and enabled. Its transform's scale has no effect.
///
/// Screen points are pixels from the bottom left of the target; viewport points run from 0 to 1 across the camera's
/// rectangle. In both, z is the distance in front of the camera.
class Camera : public Component {
  ENGINE_OBJECT(Camera, Component);

 public:
  /// The first active one tagged "MainCamera", or null.
  static Camera* Main();
  /// The active ones, in the order enabled. Do not hold it across a call that may enable or disable one.
  static std::span<Camera* const> All();

  /// Its part of the target.
  Rect GetPixelRect() const;
  int PixelWidth() const { return Viewport().width; }
  int PixelHeight() const { return Viewport().height; }
  PixelRect Viewport() const;
  float Aspect() const;

  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;
  /// World to clip space, for deciding what is visible.
  Matrix4x4 CullingMatrix() const;
  Frustum GetFrustum() const { return Frustum::FromMatrix(CullingMatrix()); }

  Vector3 WorldToViewportPoint(Vector3 point) const;
  Vector3 WorldToScreenPoint(Vector3 point) const { return ViewportToScreenPoint(WorldToViewportPoint(point)); }
  Vector3 ViewportToWorldPoint(Vector3 point) const;
  Vector3 ScreenToWorldPoint(Vector3 point) const { return ViewportToWorldPoint(ScreenToViewportPoint(point)); }
  Vector3 ScreenToViewportPoint(Vector3 point) const;
  Vector3 ViewportToScreenPoint(Vector3 point) const;
  /// Both start on the near plane.
  Ray ViewportPointToRay(Vector2 point) const;
  Ray ScreenPointToRay(Vector2 point) const { return ViewportPointToRay(ScreenToViewportPoint(ToVector3(point)).XY()); }

  void Describe(Fields& f) override;

  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{49 / 255.f, 77 / 255.f, 121 / 255.f, 0};
  /// One bit for each layer that it draws.
  int32_t cullingMask = -1;
  /// Lower ones draw first.
  float depth = 0;
  bool orthographic = false;
  /// Half the height of an orthographic view.
  float orthographicSize = 5;
  /// Vertical, in degrees.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  /// In fractions of the target.
  Rect rect{0, 0, 1, 1};
  /// Null for the screen.
  Ref<RenderTexture> targetTexture;

  /// While set, each replaces what the fields above and the transform would give.
  std::optional<float> aspectOverride;
  std::optional<Matrix4x4> worldToCameraOverride;
  std::optional<Matrix4x4> projectionOverride;
  std::optional<Matrix4x4> cullingOverride;

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
