#pragma once

#include <functional>

#include "platform/canvas/canvas.h"
#include "platform/graphics/scene/camera.h"
#include "platform/math/curve.h"
#include "platform/objects/rect_transform.h"

namespace Quorvel {

using namespace Engine;

/// The followers that keep an interface element on a thing of the scene. Each entity follower and its classic twin
/// are shells over one of these. A follower works only after its target or its camera moved, and a target behind the
/// main camera counts as unseen.
namespace ScreenFollow {

/// At least this squared distance from where it was placed last.
bool Moved(Vector3 now, Vector3 last);
/// In front of a camera at `cameraPosition` that looks along `cameraForward`.
bool IsInFront(Vector3 cameraPosition, Vector3 cameraForward, Vector3 target);
/// In front of the main camera as it was recorded for the frame; false without one.
bool IsInFrontOfMainCamera(Vector3 target);

/// The world point on the rectangle's plane under the camera's picture of `position`; zero when a part is missing.
Vector3 CalculateScreenPosition(Vector3 position, const Camera* camera, const Canvas* canvas,
                                const RectTransform* rect);
/// The local point of the rectangle under the picture of `position` taken by a camera whose image is w × h, laid out
/// on a viewW × viewH design and shifted by (x, y).
Vector3 CalculateScreenPosition(Vector3 position, const Camera* camera, const Canvas* canvas, const RectTransform* rect,
                                float w, float h, float x, float y, float viewW, float viewH);

}  // namespace ScreenFollow

/// Keeps an element at the screen position of a target as the main camera sees it.
struct FollowTargetCore {
  Ref<Transform> target;
  /// Kept for the scripts and the debugger; placement uses the main camera.
  Ref<Camera> gameCamera;
  Ref<Canvas> canvas;
  Ref<RectTransform> rectTransform;
  Vector3 lastTargetPos;
  Vector3 lastCameraPos;

  void SyncPosition();
  void Reset() { *this = {}; }
};

/// Keeps an element over a target seen by a separate scene camera whose image is shown at its own size.
struct FightSceneFollowCore {
  static constexpr float kDesignScreenW = 1664;
  static constexpr float kDesignScreenH = 768;

  Ref<Transform> target;
  Ref<Camera> gameCamera;
  Ref<Canvas> canvas;
  Ref<RectTransform> rectTransform;
  Ref<RectTransform> canvasRectTransform;
  Vector3 lastTargetPos;
  Vector3 lastCameraPos;
  bool isFixVis = false;
  Vector3 offValue;
  float sceneWidth = 0;
  float sceneHight = 0;
  float designScreenW = kDesignScreenW;
  float designScreenH = kDesignScreenH;

  void SetCanvas(Canvas* value);
  bool IsVisible() const;
  void SyncPosition();
  void FlushCurPos() { lastTargetPos = lastCameraPos = {}; }
  void Reset() { *this = {}; }
};

/// Shrinks and hides a plate with the distance of its target from the main camera, fades between sizes and draws
/// nearer plates above farther ones. Followers of one kind take turns: with k enabled, each measures every k frames.
struct FollowDistanceCore {
  float minDistance = 0;
  float maxDistance = 0;
  float fadeTime = 0;
  float sqrtMinDistance = 0;  ///< The squares, despite the names.
  float sqrtMaxDistance = 0;
  float offset = 0;
  float fadeTimeMultiplier = 0;
  Ref<Transform> targetTransform;
  Vector3 lastTargetPos;
  Vector3 lastCameraPos;
  /// The plate's own canvas, whose sorting order follows its size.
  Ref<Canvas> canvas;
  int sortingOrderBegin = 0;
  Vector3 localScale;
  float timer = -1;
  int updateNumber = 0;
  /// Size by the share of the way from the near to the far limit. Without it the size goes down linearly to 0.5.
  const AnimationCurve* curve = nullptr;
  /// The plate.
  Ref<Transform> element;

  void Derive();
  void Enable(int& totalCount);
  void Disable(int& totalCount);
  void Update(float deltaTime, int totalCount);
  void UpdateDistance();
  void UpdateScale(bool imminently);
  void SetMinDistance(float value);
  void SetMaxDistance(float value);
  void SetTargetTransform(Transform* value);
  void Reset();

 private:
  void ApplyAtOnce();
  float SizeAt(float share) const;
};

/// Keeps a name plate at its target's world position, copies a transform's scale, and shows the text only while the
/// target's object is active.
struct NamePlateCore {
  static constexpr Vector3 kNever{-99999, -99999, -99999};

  Ref<Transform> target;
  Ref<Transform> parent;
  Vector3 lastCaclPos = kNever;

  /// `isTextEnabled` and `setTextEnabled` reach the plate's text; false without one.
  void UpdateTransform(Transform& plate, const std::function<bool()>& isTextEnabled,
                       const std::function<void(bool)>& setTextEnabled);
  void Reset() { *this = {}; }
};

}  // namespace Quorvel
