/*
 * Decides in turns which registered boxes can be seen and tells their observers when the answer
 * changes. After the main camera has rendered, CullingInWeb takes up the slot table where
 * calcCullingIndex_ left it and stops at the slot limit, the end of the table or an empty budget.
 * A box's state may therefore be several frames old. The geometry helpers are static and keep no
 * state, so other code can call them at any time.
 */
#include "render/modules/bounds_cullings.h"

#include <algorithm>

#include "render/core/executers.h"
#include "render/core/pipeline_context.h"

namespace Quorvel {
namespace {

/// The most slots looked at in a frame, and the number of tests that a whole budget pays for.
constexpr int kSlotsPerFrame = 201;
constexpr int kTestsPerBudget = 50;

}  // namespace

float CPUCullingUtility::CalcEvaluteSize(Vector3 cameraPos, float fov, Vector3 center, Vector3 extents) {
  return CalcEvaluteSizeByTan(cameraPos, TanHalfFov(fov), center, extents);
}

float CPUCullingUtility::CalcEvaluteSizeByTan(Vector3 cameraPos, float tanHalfFov, Vector3 center, Vector3 extents) {
  // Half the view's height grows with distance: at 10 units with a tangent of 0.5 it is 5, so a
  // largest half-extent of 2 gives 0.4. An eye exactly at the centre would divide by zero;
  // CullingInWeb's near test accepts such a box before it gets here.
  const float halfViewHeight = Length(center - cameraPos) * tanHalfFov;
  return std::max({extents.x, extents.y, extents.z}) / halfViewHeight;
}

float CPUCullingUtility::TanHalfFov(float fov) { return std::tan(fov * 0.5f * Math::kDegToRad); }

bool CPUCullingUtility::TestPlanesAABB(const FrustumPlanes& frustumPlanes, Vector3 center, Vector3 extent) {
  return std::ranges::none_of(frustumPlanes, [&](Vector4 plane) {
    // The last product is the box's reach along the plane's normal, so the sum is the signed
    // distance of its farthest corner. With normal (1,0,0), w 0 and centre x -3, an extent of 2
    // gives -1 and is outside, while 4 gives 1 and stays. A box beyond a corner of the frustum can
    // still pass, which errs towards drawing.
    return plane.w + Dot(plane.XYZ(), center) + Dot(Abs(plane.XYZ()), extent) < 0;
  });
}

void WebGLBoundsCullings::Initialize() {
  // The flag flips in the same step as the test, so repeated calls register this object just once.
  if (!std::exchange(isInitialized_, true)) Executers::Instance().AddExecuter(*this, true);
}

void WebGLBoundsCullings::Dispose() {
  if (std::exchange(isInitialized_, false)) Executers::Instance().RemoveExectuter(*this);
}

int WebGLBoundsCullings::AddCullingBounds(Vector3 center, Vector3 extents, float cullingNear, float sizeCulling,
                                          IBoundsCullingObserver* cullingObserver, int observeParam) {
  return cullingInfos_.Add({center, extents, cullingNear, sizeCulling, cullingObserver, observeParam});
}

void WebGLBoundsCullings::UpdateCullingBounds(int index, Vector3 center, Vector3 extents, float cullingNear,
                                              float sizeCulling) {
  WebGLCullingInfo* info = cullingInfos_.Find(index);
  if (!info) return;
  // isActive and the observer stay as they were; the new values count from the box's next test.
  info->center = center;
  info->extents = extents;
  info->cullingNear = cullingNear;
  info->sizeCulling = sizeCulling;
}

void WebGLBoundsCullings::Execute(ProcessStep processStep, PipelineContext& context) {
  if (processStep == ProcessStep::CamerRenderEnd && context.isMainCamera) CullingInWeb(context);
}

void WebGLBoundsCullings::CullingInWeb(PipelineContext& context) {
  // The two members are bound by their order of declaration, so swapping them in the struct would
  // change their meaning here.
  const auto [isOn, budgetPerFrame] = context.modulesSetting->boundsCPUCulling;
  if (!isOn) return;
  const FrustumPlanes& planes = Cameras::GetFrustumPlanes(context);
  const Vector3 eye = Cameras::CameraCullingPosition();
  const float fov = context.camera->fieldOfView;
  const auto isVisible = [&](const WebGLCullingInfo& box) {
    // Comparing squares spares a square root. A near box skips the size test only and must still
    // pass the planes.
    const bool isNear = SquaredLength(box.center - eye) <= box.cullingNear * box.cullingNear;
    return (isNear || CPUCullingUtility::SizeTestInEvalute(eye, fov, box.center, box.extents, box.sizeCulling)) &&
           CPUCullingUtility::TestPlanesAABB(planes, box.center, box.extents);
  };

  int budget = budgetPerFrame;
  // With 250 slots and budget to spare, one frame covers 0 to 200 and the next 201 to 249.
  const int end = std::min(calcCullingIndex_ + kSlotsPerFrame, cullingInfos_.Size());
  while (calcCullingIndex_ < end) {
    WebGLCullingInfo* box = cullingInfos_.Find(calcCullingIndex_++);
    // Free slots and idle observers use up the slot limit but no budget.
    if (!box || (box->cullingObserver && !box->cullingObserver->IsActive())) continue;
    const bool visible = isVisible(*box);
    // The observer may add or remove boxes, so this one is not touched afterwards.
    if (std::exchange(box->isActive, visible) != visible && box->cullingObserver) {
      box->cullingObserver->OnCullingInvoke(visible, box->observeParam);
    }
    // A budget of 200 costs 4 a test, so it reaches 0 after 50 tests.
    budget -= budgetPerFrame / kTestsPerBudget;
    if (budget < 1) break;
  }
  // The size is read again because observers may have changed the table during the loop.
  if (calcCullingIndex_ >= cullingInfos_.Size()) calcCullingIndex_ = 0;
}

}  // namespace Quorvel
