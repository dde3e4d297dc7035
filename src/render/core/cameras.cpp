/*
 * Keeps one file-wide record of which camera fills each role and of the size, position and field
 * of view that other code asks for. SetCameras sorts a frame's cameras by tag, then
 * SetCurrentCamera refreshes the values as each camera begins and copies them to the main fields
 * if it is the main one. The getters for the three roles fall back to a lookup when no camera is
 * stored. CameraUtility holds the matrix and plane arithmetic and keeps no state.
 */
#include "render/core/cameras.h"

#include <algorithm>

#include "platform/objects/log.h"
#include "render/core/pipeline_context.h"

namespace Quorvel {
namespace {

constexpr Vector2Int kDefaultSize{Cameras::kDefaultWidth, Cameras::kDefaultHeight};

struct State {
  Ref<Camera> main, ui, uiScene, current;
  int activeCount = 0;
  Vector2Int size = kDefaultSize;
  Vector3 position;

  // Written when a main camera begins and not for other cameras, so these outlast the UI cameras
  // drawn after it.
  Vector2Int mainPixelSize = kDefaultSize;
  Vector2Int mainSize = kDefaultSize;
  Vector3 mainPosition;
  float mainFieldOfView = 0;
  std::optional<bool> mainHdrOverride;
  std::optional<float> mainScaleOverride;

  FrustumPlanes frustumPlanes;
} state;

// The override wins for the main camera. Otherwise a UI camera uses its own quality fraction, and
// the remaining client cameras, the UI scene camera among them, share the main camera's.
float RenderScale(const PipelineContext& context) {
  if (context.isMainCamera && state.mainScaleOverride) return *state.mainScaleOverride;
  if (context.isEditModeCamera) return 1;
  return Fraction(context.isUIcamera ? context.quality.uiCameraResolution : context.quality.mainCameraResolution);
}

}  // namespace

Camera* Cameras::MainCamera() { return state.main ? state.main.Get() : Camera::Main(); }
Camera* Cameras::UICamera() { return state.ui ? state.ui.Get() : GetCameraInTag(CameraTag::UICamera); }
Camera* Cameras::UISceneCamera() {
  return state.uiScene ? state.uiScene.Get() : GetCameraInTag(CameraTag::UISceneCamera);
}
Camera* Cameras::CurrentCamera() { return state.current.Get(); }
bool Cameras::IsMainCameraEnable() { return static_cast<bool>(state.main); }
int Cameras::ActiveCameraCount() { return state.activeCount; }

int Cameras::CameraWidth() { return state.size.x; }
int Cameras::CamerHeight() { return state.size.y; }
Vector3 Cameras::CameraCullingPosition() { return state.position; }

int Cameras::MainCameraPixelWidth() { return state.mainPixelSize.x; }
int Cameras::MainCameraPixelHeight() { return state.mainPixelSize.y; }
int Cameras::MainCameraWidth() { return state.mainSize.x; }
int Cameras::MainCamerHeight() { return state.mainSize.y; }
Vector3 Cameras::MainCameraPosition() { return state.mainPosition; }
float Cameras::MainCameraFOV() { return state.mainFieldOfView; }
float Cameras::MainCameraScale() { return state.mainScaleOverride.value_or(1); }

void Cameras::SetMainCameraScale(float scale) { state.mainScaleOverride = scale; }
void Cameras::SetMainCameraIsUseHdr(bool useHdr) { state.mainHdrOverride = useHdr; }

bool Cameras::GetCameraIsUseHdr(const PipelineContext& context) {
  // A gathered HDR need wins, so an override of false cannot switch HDR off for a camera whose
  // flags carry it.
  if (HasAny(context.curCameraAtrributeFlag, AttributeFlag::HDR)) return true;
  return context.isMainCamera ? state.mainHdrOverride.value_or(context.quality.isHDR) : context.quality.isHDR;
}

void Cameras::SetCameras(std::span<Camera* const> cameras) {
  // Clearing main lets MainCamera() fall back to Camera::Main() when the new list has none. The ui
  // and uiScene references are kept until a camera with the same tag replaces them.
  state.main = state.current = nullptr;
  state.size = kDefaultSize;
  state.activeCount = static_cast<int>(cameras.size());
  int mainCount = 0;
  for (Camera* camera : cameras) {
    switch (GetCameraTag(camera)) {
      case CameraTag::MainCamera:
        // With duplicates the last one in the list wins.
        state.main = camera;
        ++mainCount;
        break;
      case CameraTag::UICamera: state.ui = camera; break;
      case CameraTag::UISceneCamera: state.uiScene = camera; break;
      default: break;
    }
  }
  if (mainCount > 1) Log::Info("[Camers] SetCameras, 管线不支持多个MainCamera");
}

// Reads the camera and its role flags from the context, so PipelineContext::SetCamera must have
// run for this camera first.
void Cameras::SetCurrentCamera(const PipelineContext& context) {
  const float scale = RenderScale(context);
  const auto scaled = [scale](int pixels) {
    // Scaling can shrink but not enlarge: 0.5 turns 1334 pixels into 667, while 2 leaves them at
    // 1334. The floor of 1 prevents an empty size, and std::clamp needs pixels to be at least 1
    // for its bounds to be in order.
    return std::clamp(Math::ToInt(scale * static_cast<float>(pixels)), 1, pixels);
  };
  const Vector2Int pixelSize = GetCameraPixelSize(context);
  state.current = context.camera;
  state.size = {scaled(pixelSize.x), scaled(pixelSize.y)};
  state.position = context.camera->GetTransform().Position();
  if (!context.isMainCamera) return;
  state.mainPixelSize = pixelSize;
  state.mainSize = state.size;
  state.mainPosition = state.position;
  state.mainFieldOfView = context.camera->fieldOfView;
}

Vector2Int Cameras::GetCameraPixelSize(const PipelineContext& context) {
  const PixelRect viewport = context.camera->Viewport();
  return {viewport.width, viewport.height};
}

CameraTag Cameras::GetCameraTag(const Camera* camera) {
  if (!camera) return CameraTag::Untagged;
  const std::string& tag = camera->GetObject().Tag();
  if (tag == "MainCamera") return CameraTag::MainCamera;
  if (tag == "UICamera") return CameraTag::UICamera;
  return tag == "UISceneCamera" ? CameraTag::UISceneCamera : CameraTag::Untagged;
}

Camera* Cameras::GetCameraInTag(CameraTag tag) {
  const auto all = Camera::All();
  const auto found = std::ranges::find(all, tag, GetCameraTag);
  return found == all.end() ? nullptr : *found;
}

const FrustumPlanes& Cameras::GetFrustumPlanes(PipelineContext& context) {
  // The flag lives in the context but the planes in the shared state, which holds one camera's
  // result at a time. OnCameraRenderBegin clears the flag; without that the next camera would get
  // its predecessor's planes.
  if ((context.calcedFlag & CameraCalcedFlag::FrustumPlanes) == 0) {
    CameraUtility::GetFrustumPlanes(*context.camera, state.frustumPlanes);
    context.calcedFlag |= CameraCalcedFlag::FrustumPlanes;
  }
  return state.frustumPlanes;
}

// Also drops both main camera overrides, which SetCameras leaves alone.
void Cameras::Reset() { state = {}; }

void CameraUtility::GetFrustumPlanes(const Camera& camera, std::span<Vector4> planes) {
  const Frustum frustum = Frustum::FromMatrix(GetGpuVpMatrix(camera));
  // On a wrong length the caller's planes are left untouched.
  if (planes.size() != std::size(frustum.planes)) {
    return Log::Error("[CameraUtility] GetFrustumPlanes, frustumPlanes参数不对，长度必须为6");
  }
  std::ranges::transform(frustum.planes, planes.begin(),
                         [](const Plane& plane) { return ToVector4(plane.normal, plane.distance); });
}

Matrix4x4 CameraUtility::GetGpuVpMatrix(const Camera& camera) {
  return camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
}

Matrix4x4 CameraUtility::GetGpuInvVpMatrix(const Camera& camera) {
  // The inverse of a product takes the factors in reverse: (P * V)^-1 = V^-1 * P^-1, so this must
  // change along with GetGpuVpMatrix.
  return Inverse(camera.WorldToCameraMatrix()) * Inverse(camera.ProjectionMatrix());
}

}  // namespace Quorvel
