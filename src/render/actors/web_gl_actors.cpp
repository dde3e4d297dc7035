/*
 * Keeps a record for each registered renderer and gives the enabled ones a mesh level from their
 * size on screen. actorDic finds a record by its renderer, cullingActorList holds those the pass
 * visits, and both share ownership. OnEnable appends to the list; disabling or removing an actor
 * only marks its record there, and Update drops the entry when it reaches it. Update resumes at
 * cullingActorIter and stops when the units are spent or the list ends.
 */
#include "render/actors/web_gl_actors.h"

#include <algorithm>

#include "foundation/profile_hooks.h"
#include "platform/graphics/scene/camera.h"
#include "pools/meshes/mesh_attach_logic.h"
#include "render/actors/actor_render_interface.h"
#include "render/core/cameras.h"
#include "render/modules/bounds_cullings.h"

namespace Quorvel {
namespace {

// Compared with a squared length, so it stands for a scale change of 0.00001.
constexpr float kScaleChangeSquared = 1e-10f;
constexpr int kMeasureCost = 2;
constexpr int kGoneCost = 1;

}  // namespace

WebGLActors::Actor::Actor(IActorRender& render) : actorRender(&render) {
  // The attachments are read only here, so the renderer must have them linked before AddActor.
  render.GetAttach(meshAttach, materialAttach);
  boundExtents = render.GetBoundExtents();
  // A streamed actor has no bounds until its first mesh is in, so the extents are asked for again while they are
  // zero; without both attachments it is never measured.
  isVaildCulling = meshAttach && materialAttach;
}

int32_t WebGLActors::Actor::LevelFor(float screenSize, int32_t lodLevelBias) {
  // Tested before the bias, which therefore cannot bring back meshes dropped for size. Above it, a
  // size of 0.2 first reaches 0.15, which is level 1; a bias of 1 makes it 2, and larger ones stay
  // at 2.
  if (screenSize <= forceRenderingOffScreenSize) return 3;
  const auto reached = std::ranges::find_if(lodScreenSizes, [screenSize](float least) { return screenSize >= least; });
  const auto level = static_cast<int32_t>(reached - lodScreenSizes.begin());
  return std::min(level + lodLevelBias, 2);
}

bool WebGLActors::PassEye::Look() {
  // Marked as looked even when no camera is found, so a pass without one does not search again for
  // each actor.
  if (!std::exchange(looked_, true)) {
    if (const Camera* camera = Cameras::MainCamera()) {
      found_ = true;
      position = camera->GetTransform().Position();
      tanHalfFov = CPUCullingUtility::TanHalfFov(camera->fieldOfView);
    }
  }
  return found_;
}

int WebGLActors::Actor::Evaluate() {
  PassEye eye;
  return Evaluate(eye);
}

int WebGLActors::Actor::Evaluate(PassEye& eye) {
  // Costs nothing, so actors that take no part do not use up the frame's units.
  if (!isUseCulling || !isVaildCulling || !IsEnable()) return 0;
  SceneObject* object = actorRender->GetGameObject();
  if (!object) return kGoneCost;
  const Transform& transform = object->GetTransform();
  const Vector3 scale = transform.WorldScale();
  // Extents are in world units and kept between visits, so a new scale makes them stale.
  if (SquaredLength(scale - oldWScale) >= kScaleChangeSquared || SquaredLength(boundExtents) == 0) {
    oldWScale = scale;
    boundExtents = actorRender->GetBoundExtents();
  }
  if (SquaredLength(boundExtents) == 0) return kGoneCost;
  if (!eye.Look()) return kGoneCost;
  const float screenSize =
      CPUCullingUtility::CalcEvaluteSizeByTan(eye.position, eye.tanHalfFov, transform.Position(), boundExtents);
  const int32_t level = LevelFor(screenSize, lodLevelBias);
  // The attachment is called only when the level changes, not on each visit.
  if (meshAttach && meshAttach->GetUseLodLevel() != level) meshAttach->TryDynamicEnable(level);
  return kMeasureCost;
}

void WebGLActors::Initialize() { isInitialized = true; }

void WebGLActors::OnGameStop() {
  if (!isInitialized) return;
  isInitialized = false;
  actorDic.clear();
  // Both containers must be empty before the store is released, since their records and links live
  // in its blocks. The iterator is reset because clearing the list invalidates it.
  cullingActorList.clear();
  cullingActorIter = cullingActorList.end();
  store.release();
}

void WebGLActors::Update() {
  if (!isInitialized) return;
  int units = 0;
  // One look at the main camera serves the whole pass: measuring an actor moves no camera.
  PassEye eye;
  // An iterator at the end starts again at the head; one frame walks at most to the end.
  if (cullingActorIter == cullingActorList.end()) cullingActorIter = cullingActorList.begin();
  // The budget is tested before each actor: 49 measured ones spend 98, so a 50th still runs and
  // brings it to 100.
  while (units <= kUnitsPerFrame && cullingActorIter != cullingActorList.end()) {
    Actor& actor = **cullingActorIter;
    if (!actor.IsEnable()) {
      // Written before the erase, which may drop the last reference to a removed actor. The
      // cleared flag lets a later OnEnable list the actor again.
      actor.isInCullingLinkList = false;
      cullingActorIter = cullingActorList.erase(cullingActorIter);
      continue;
    }
    units += actor.Evaluate(eye);
    ++cullingActorIter;
  }
}

void WebGLActors::AddActor(IActorRender& actorRender) {
  if (actorDic.contains(&actorRender)) return;
  actorDic.emplace(&actorRender,
                   std::allocate_shared<Actor>(std::pmr::polymorphic_allocator<Actor>(&store), actorRender));
}

void WebGLActors::RemoveActor(IActorRender& actorRender) {
  const auto found = actorDic.find(&actorRender);
  if (found == actorDic.end()) return;
  // Its list entry, if any, stays until the pass reaches it, and must not reach back to the renderer meanwhile.
  found->second->activeState = Actor::ActiveState::Destroy;
  actorDic.erase(found);
}

void WebGLActors::OnEnable(IActorRender& actorRender) {
  if (auto* profile = ProfileHooks::listener) profile->OnActorEnable(actorRender);
  const auto found = actorDic.find(&actorRender);
  if (found == actorDic.end()) return;
  Actor& actor = *found->second;
  actor.activeState = Actor::ActiveState::Enable;
  // An actor disabled and enabled again before the pass reached it still has its entry; a second
  // one would have it measured twice.
  if (actor.isInCullingLinkList) return;
  actor.isInCullingLinkList = true;
  cullingActorList.push_back(found->second);
}

void WebGLActors::OnDisable(IActorRender& actorRender) {
  if (auto* profile = ProfileHooks::listener) profile->OnActorDisable(actorRender);
  if (const auto found = actorDic.find(&actorRender); found != actorDic.end())
    found->second->activeState = Actor::ActiveState::Disable;
}

void WebGLActors::OnDestroy(IActorRender& actorRender) {
  if (auto* profile = ProfileHooks::listener) profile->OnActorDestroy(actorRender);
  if (const auto found = actorDic.find(&actorRender); found != actorDic.end())
    found->second->activeState = Actor::ActiveState::Destroy;
}

void WebGLActors::SetIsUseLODCulling(IActorRender& actorRender, bool useCulling, int32_t lodLevelBias) {
  const auto found = actorDic.find(&actorRender);
  if (found == actorDic.end()) return;
  Actor& actor = *found->second;
  if (actor.isUseCulling == useCulling && actor.lodLevelBias == lodLevelBias) return;
  actor.isUseCulling = useCulling;
  actor.lodLevelBias = lodLevelBias;
  // Goes through the same checks as the pass, so an actor that is not enabled waits until the pass
  // visits it.
  actor.Evaluate();
  // Evaluate returns early once culling is off, so without this the actor would keep its last
  // level, perhaps 3 with its meshes dropped.
  if (!useCulling && actor.meshAttach) actor.meshAttach->TryDynamicEnable(0);
}

const WebGLActors::Actor* WebGLActors::Find(const IActorRender& actorRender) {
  const auto found = actorDic.find(&actorRender);
  return found == actorDic.end() ? nullptr : found->second.get();
}

}  // namespace Quorvel
