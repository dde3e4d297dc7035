#pragma once

#include "foundation/containers/singleton.h"
#include "render/core/cameras.h"
#include "render/core/execute.h"
#include "render/modules/slot_table.h"

namespace Quorvel {

class CPUCullingUtility {
 public:
  /// The box's largest half-extent, as a share of half the view's height at its distance. `fov` is in degrees.
  static float CalcEvaluteSize(Vector3 cameraPos, float fov, Vector3 center, Vector3 extents);
  /// The same, with the tangent of half the field of view worked out once for a pass over many boxes.
  static float CalcEvaluteSizeByTan(Vector3 cameraPos, float tanHalfFov, Vector3 center, Vector3 extents);
  static float TanHalfFov(float fov);
  static bool SizeTestInEvalute(Vector3 cameraPos, float fov, Vector3 center, Vector3 extents,
                                float minScreenSizePercent) {
    return CalcEvaluteSize(cameraPos, fov, center, extents) > minScreenSizePercent;
  }
  /// False if the box lies wholly outside one of the planes.
  static bool TestPlanesAABB(const FrustumPlanes& frustumPlanes, Vector3 center, Vector3 extent);
};

/// Removes its boxes before it goes.
class IBoundsCullingObserver {
 public:
  /// The box that was added with `param` came into view or left it. The result is not used.
  virtual int OnCullingInvoke(bool active, int param) = 0;
  /// While false, its boxes are not tested.
  virtual bool IsActive() = 0;

 protected:
  ~IBoundsCullingObserver() = default;
};

/// Tests many small boxes against the main camera's view and a least size on screen, a few dozen each frame.
class WebGLBoundsCullings : public IExecute, public Singleton<WebGLBoundsCullings> {
 public:
  void Initialize();
  /// Stops the tests. The boxes stay.
  void Dispose();

  /// Gives the box's index. A box starts as visible; within `cullingNear` of the camera its size does not count.
  int AddCullingBounds(Vector3 center, Vector3 extents, float cullingNear, float sizeCulling,
                       IBoundsCullingObserver* cullingObserver, int observeParam);
  /// Both ignore an index that is not in use.
  void RemoveCullingBounds(int index) { cullingInfos_.Remove(index); }
  void UpdateCullingBounds(int index, Vector3 center, Vector3 extents, float cullingNear, float sizeCulling);

  void Execute(ProcessStep processStep, PipelineContext& context) override;

 private:
  friend class Singleton<WebGLBoundsCullings>;
  WebGLBoundsCullings() = default;

  struct WebGLCullingInfo {
    Vector3 center;
    Vector3 extents;
    float cullingNear;
    float sizeCulling;
    IBoundsCullingObserver* cullingObserver;
    int observeParam;
    bool isActive = true;
  };

  void CullingInWeb(PipelineContext& context);

  bool isInitialized_ = false;
  SlotTable<WebGLCullingInfo> cullingInfos_;
  int calcCullingIndex_ = 0;
};

}  // namespace Quorvel
