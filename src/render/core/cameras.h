#pragma once

#include <array>
#include <span>

#include "platform/graphics/scene/camera.h"
#include "render/core/camera_tag.h"

namespace Quorvel {

struct PipelineContext;

/// Left, right, bottom, top, near, far; each a normal that faces inwards and a distance.
using FrustumPlanes = std::array<Vector4, 6>;

/// The cameras of the current frame by role. What it knows of the main camera holds until one is drawn again, so that
/// code outside the pipeline can read it at any time.
class Cameras {
 public:
  /// The size until a camera of the frame has begun.
  static constexpr int kDefaultWidth = 1334;
  static constexpr int kDefaultHeight = 768;

  /// The last one drawn, or else any active one with the tag.
  static Camera* MainCamera();
  static Camera* UICamera();
  static Camera* UISceneCamera();
  static Camera* CurrentCamera();
  static bool IsMainCameraEnable();
  static int ActiveCameraCount();

  /// The size that the current camera renders at, after scaling.
  static int CameraWidth();
  static int CamerHeight();
  static Vector3 CameraCullingPosition();

  static int MainCameraPixelWidth();
  static int MainCameraPixelHeight();
  static int MainCameraWidth();
  static int MainCamerHeight();
  static Vector3 MainCameraPosition();
  static float MainCameraFOV();
  static float MainCameraScale();

  /// Each of these two overrides the quality setting from then on.
  static void SetMainCameraScale(float scale);
  static void SetMainCameraIsUseHdr(bool useHdr);
  static bool GetCameraIsUseHdr(const PipelineContext& context);

  static void SetCameras(std::span<Camera* const> cameras);
  static void SetCurrentCamera(const PipelineContext& context);
  /// Before scaling.
  static Vector2Int GetCameraPixelSize(const PipelineContext& context);

  static CameraTag GetCameraTag(const Camera* camera);
  static Camera* GetCameraInTag(CameraTag tag);

  /// Worked out once for each camera, and good until the next.
  static const FrustumPlanes& GetFrustumPlanes(PipelineContext& context);

  /// Back to the state at process start.
  static void Reset();
};

class CameraUtility {
 public:
  /// Anything but six planes is refused with a logged error.
  static void GetFrustumPlanes(const Camera& camera, std::span<Vector4> planes);
  /// GL uses one projection for the screen and for textures.
  static Matrix4x4 GetGpuVpMatrix(const Camera& camera);
  static Matrix4x4 GetGpuInvVpMatrix(const Camera& camera);
};

}  // namespace Quorvel
