/*
 * Sets up and steps single-mesh particles from packed records, and converts source settings into
 * the engine component's parameter lists. ReadInPool passes a record index to the data pool class,
 * which writes the main settings onto the component and fills its module slots from idle lists,
 * one list per module kind. Enabling starts the particle, updates step it, and Release returns the
 * modules for other components to use. Because the lists are shared, a module must be cleared
 * before it goes back and have one owner at a time, which the unique_ptr slots enforce.
 */
#include "scene_components/effects/rgui_mesh_particle_renderer.h"

#include <vector>

#include "entity/data/classic_node.h"
#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "pools/scene/material_property_blocks.h"
#include "pools/scene/renderer_visibles.h"
#include "render/particles/mesh_particle_renderer.h"
#include "scene_components/effects/mesh_particle_keys.h"
#include "scene_components/effects/particle_keys.h"

namespace Quorvel {

using namespace Particle;
using StructType = MeshParticleStructType;

namespace {

/// The modules that entity mesh particles have given back, cleared, by kind. Main thread only.
template <class Module>
std::vector<std::unique_ptr<Module>>& IdleModules() {
  // Never destroyed: a component released by another static's destructor may still give one back.
  static auto& idle = *new std::vector<std::unique_ptr<Module>>();
  return idle;
}

// Clearing on the way in means that the next taker sees nothing of the earlier owner's settings.
// The move leaves the slot null, so a second call does nothing.
template <class Module>
void GiveBack(std::unique_ptr<Module>& module) {
  if (!module) return;
  module->Clear();
  IdleModules<Module>().push_back(std::move(module));
}

/// A module from its pool into the slot, enabled, in place of what the slot held.
template <class Module>
Module& TakeInto(std::unique_ptr<Module>& slot) {
  // When a record has two structs of one kind, the second gives the first one's module back here,
  // cleared, and takes the same object again below, so only the later struct's keys remain.
  GiveBack(slot);
  std::vector<std::unique_ptr<Module>>& idle = IdleModules<Module>();
  if (idle.empty()) {
    slot = std::make_unique<Module>();
  } else {
    slot = std::move(idle.back());
    idle.pop_back();
  }
  slot->enable = true;
  return *slot;
}

// A module's bit sits at the position of its enum value: for a type of value 3, a mask of 8 turns
// the module on and a mask of 7 turns it off. An empty slot is skipped whatever its bit says. The
// outer parentheses are needed because != binds tighter than &.
template <class Module>
void Switch(const std::unique_ptr<Module>& module, int32_t mask, StructType type) {
  if (module) module->enable = (mask >> static_cast<int>(type) & 1) != 0;
}

/// The engine component's parameter lists for the modules that are on; a module that is off gives what a missing one
/// does. Its scale target and powers have no parameter and keep their defaults there.
void ToParameterLists(const MeshParticleModules& m, MeshParticleRenderer& to) {
  const auto vector = [&to](int id, Vector3 v) { to.vector4ValueArray.push_back({id, {v.x, v.y, v.z, 0}}); };
  // An unset curve adds no entry at all, rather than an empty one.
  const auto curve = [&to](int id, const Particle::Curve& c) {
    if (c) to.animCurveValueArray.push_back({id, *c});
  };
  const auto on = [](const auto& module) { return module && module->enable; };
  int mask = 0;
  if (on(m.vertColor)) {
    mask |= GPUParticlePropertyID::ENABLE_COLOR_GRADIENT;
    if (m.vertColor->gradient) to.gradientValueArray.push_back({1, *m.vertColor->gradient});
  }
  if (on(m.moveParticles)) {
    const Move& move = *m.moveParticles;
    mask |= GPUParticlePropertyID::ENABLE_MOVE;
    to.intValueArray.push_back({101, static_cast<int32_t>(move.type)});
    vector(102, move.moveAxesPow);
    vector(103, move.moveDistance);
    to.vector4ValueArray.push_back({104, {move.moveSquareDistance.x, move.moveSquareDistance.y, 0, 0}});
    to.intValueArray.push_back({105, static_cast<int32_t>(move.squareMoveDir)});
    curve(106, move.curveX);
    curve(107, move.curveY);
    curve(108, move.curveZ);
    vector(109, move.curveDisScale);
  }
  if (on(m.rotationParticles)) {
    const Rotation& turn = *m.rotationParticles;
    mask |= GPUParticlePropertyID::ENABLE_ROTATION;
    to.intValueArray.push_back({201, static_cast<int32_t>(turn.type)});
    vector(202, turn.axesVelocityPow);
    vector(203, turn.axesVelocity);
    curve(204, turn.curveX);
    curve(205, turn.curveY);
    curve(206, turn.curveZ);
    vector(207, turn.curveScale);
  }
  if (on(m.scaleParticles)) {
    const Scale& scale = *m.scaleParticles;
    mask |= GPUParticlePropertyID::ENABLE_SCALE;
    to.intValueArray.push_back({301, static_cast<int32_t>(scale.type)});
    to.intValueArray.push_back({305, scale.enableFollowCurveX ? 1 : 0});
    curve(306, scale.curveX);
    curve(307, scale.curveY);
    curve(308, scale.curveZ);
    vector(309, scale.curveScale);
    vector(310, scale.scaleAxesOffset);
  }
  if (on(m.uvAnimation)) {
    const UVAnimation& sheet = *m.uvAnimation;
    mask |= GPUParticlePropertyID::ENABLE_UVANIMATION;
    to.intValueArray.push_back({401, sheet.count});
    to.floatValueArray.push_back({402, sheet.cycles});
    to.vertor3IntValueArray.push_back({403, sheet.tiles.x, sheet.tiles.y, 0});
    curve(404, sheet.lifeCurve);
  }
  if (on(m.uv0ZWAnimation)) {
    mask |= GPUParticlePropertyID::ENABLE_UV0_ZW;
    curve(501, m.uv0ZWAnimation->uvZCurve);
    curve(502, m.uv0ZWAnimation->uvWCurve);
  }
  // The mask is stored once every module that is on has added its flag, and SetSerializedData
  // comes last so that it works on the complete lists.
  to.enableParticleFunc = mask;
  to.SetSerializedData();
}

}  // namespace

void MeshParticleRendererItem::Describe(RecordFields& f) {
  if (f.IsSource()) {
    source = std::make_shared<MeshParticleState>();
    DescribeMeshParticleSource(f, *source);
    return;
  }
  f.Field("dataId", dataId);
}

void MeshParticleRendererItem::ToClassic(ClassicNode& node) const {
  // A packed record has no source, so it adds no component to the classic node.
  if (!source) return;
  auto& to = node.Add<MeshParticleRenderer>();
  to.color = source->color;
  to.startLocalPos = source->startLocalPos;
  to.startLocalEuler = source->startLocalEuler;
  to.startLocalScale = source->startLocalScale;
  to.isLocal = source->isLocal;
  to.isLoop = source->isLoop;
  to.enableFollowScale = source->enableFollowScale;
  to.duration = source->duration;
  to.startTime = source->startTime;
  to.startDelay = source->startDelay;
  to.enableBillBoard = source->enableBillBoard;
  to.simulationSpeed = source->simulationSpeed;
  to.forceInvisiblesUpdate = source->forceInvisiblesUpdate;
  ToParameterLists(source->modules, to);
}

// ---- Applying ------------------------------------------------------------------------------------------------------

void RGUIMeshParticleRendererDataPool::SetMeshParticleRendererData(RGUIMeshParticleRenderer& com, int dataId) const {
  const MeshParticleData& pool = data_.meshParticleRendererData;
  // With three records, indexes 0 to 2 pass. Any other index is logged and leaves the component as
  // it was.
  if (dataId < 0 || static_cast<size_t>(dataId) >= pool.meshParticlePool.size()) {
    Log::Error("[RGUIMeshParticleRendererDataPool] 索引越界! meshParticlePool, {}", dataId);
    return;
  }
  const KeyedStructPool::Record& record = pool.meshParticlePool[dataId];
  const ParticleValueReader values(data_, com.GetNode(), "RGUIMeshParticleRendererDataPool");
  // Modules already in the slots are not removed here, so one from an earlier record would survive
  // if this record has no struct of its kind. Release empties the slots between uses.
  MeshParticleModules& m = com.modules;
  for (const int32_t structIndex : record.moduleIndexs) {
    const KeyedStructPool::StructItem* entry = pool.Struct(structIndex);
    if (!entry) {
      Log::Error("[RGUIMeshParticleRendererDataPool] 索引越界! structPool, {}", structIndex);
      continue;
    }
    const std::span<const uint8_t> ids = pool.KeysOf(*entry);
    const std::span<const int32_t> indexes = pool.IndexesOf(*entry);
    // Key ids and value indexes are parallel: ids[i] names a setting and indexes[i] leads to its
    // value, so the index span must be at least as long as the id span.
    const auto apply = [&](auto&& visit) {
      for (size_t i = 0; i < ids.size(); ++i) {
        MeshParticleKeyReader key(values, ids[i], indexes[i]);
        visit(key);
      }
    };
    switch (static_cast<StructType>(entry->type)) {
      // Main settings belong to the component itself, so no module is taken and the enable mask
      // below does not govern them.
      case StructType::MainModule: apply([&](auto& key) { VisitMainKeys(com, key); }); break;
      case StructType::ColorGradientModule:
        // The init capture runs TakeInto once, when the lambda is built, so all keys of the struct
        // land in one module. A struct without keys still gets its module, new or cleared. The
        // cases below work the same way.
        apply([&, &to = TakeInto(m.vertColor)](auto& key) { VisitKeys(to, key); });
        break;
      case StructType::MoveModule:
        apply([&, &to = TakeInto(m.moveParticles)](auto& key) { VisitKeys(to, key); });
        break;
      case StructType::RotationModule:
        apply([&, &to = TakeInto(m.rotationParticles)](auto& key) { VisitKeys(to, key); });
        break;
      case StructType::ScaleModule:
        apply([&, &to = TakeInto(m.scaleParticles)](auto& key) { VisitKeys(to, key); });
        break;
      case StructType::UVAnimationModule:
        apply([&, &to = TakeInto(m.uvAnimation)](auto& key) { VisitKeys(to, key); });
        break;
      case StructType::UV0ZWAnimationModule:
        apply([&, &to = TakeInto(m.uv0ZWAnimation)](auto& key) { VisitKeys(to, key); });
        break;
      default: Log::Error("[RGUIMeshParticleRendererDataPool] 未知的结构类型! {}", entry->type); break;
    }
  }
  // TakeInto leaves each module enabled, so the mask is applied after the loop; applied earlier,
  // it would be overwritten.
  const int32_t mask = record.moduleEnableFlag;
  Switch(m.vertColor, mask, StructType::ColorGradientModule);
  Switch(m.moveParticles, mask, StructType::MoveModule);
  Switch(m.rotationParticles, mask, StructType::RotationModule);
  Switch(m.scaleParticles, mask, StructType::ScaleModule);
  Switch(m.uvAnimation, mask, StructType::UVAnimationModule);
  Switch(m.uv0ZWAnimation, mask, StructType::UV0ZWAnimationModule);
}

// ---- The component -------------------------------------------------------------------------------------------------

std::optional<MeshParticleTarget> RGUIMeshParticleRenderer::Target() const {
  // Only the transform is required; the target may carry a null renderer.
  Transform* moved = transform.Get();
  if (!moved) return std::nullopt;
  // Always through the shared blocks; the shader turns a billboard, so its object is not turned.
  return MeshParticleTarget{*moved, meshRenderer.Get(), true, false};
}

Renderer* RGUIMeshParticleRenderer::GetRenderer() const { return meshRenderer.Get(); }

void RGUIMeshParticleRenderer::ReadInPool(int index) {
  dataId = Record<MeshParticleRendererItem>(index).dataId;
  // Without blob data just the index is kept. The pool object is a temporary that holds only a
  // reference to the blob, so making one per read copies no data.
  if (rguiData) RGUIMeshParticleRendererDataPool(*rguiData).SetMeshParticleRendererData(*this, dataId);
}

void RGUIMeshParticleRenderer::OnAwakeInNodeTree() {
  SceneObject* object = GetGameObject();
  if (!object) return;
  transform = &object->GetTransform();
  if (auto* renderer = object->GetComponent<MeshRenderer>()) {
    meshRenderer = renderer;
    renderer->shadowCastingMode = ShadowCastingMode::Off;
    renderer->receiveShadows = false;
    renderer->lightProbeUsage = LightProbeUsage::Off;
    renderer->reflectionProbeUsage = ReflectionProbeUsage::Off;
  }
}

void RGUIMeshParticleRenderer::OnEnableInNodeTree() {
  particleType = ParticleType::Mesh;
  playState = ParticlePlayState::Stop;
  // Rendering is forced off before PlayParticle, not after, so that this call cannot undo what the
  // start does to visibility.
  RendererVisibles::SetForceRenderingOff(meshRenderer.Get(), true, RendererVisibles::RenderingReason::MeshParticle);
  if (const auto target = Target()) PlayParticle(*target);
  // The component registers even without a transform; OnUpdate asks for the target anew each time
  // and skips the step while there is none.
  RGUIRunners::AddUpdate(this);
}

void RGUIMeshParticleRenderer::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

void RGUIMeshParticleRenderer::OnDestroyInNodeTree() {
  // Both calls need meshRenderer, so they have to run before Release sets it to null.
  RendererVisibles::UnRegister(meshRenderer);
  MaterialPropertyBlocks::UnRegister(meshRenderer);
}

void RGUIMeshParticleRenderer::OnUpdate() {
  if (const auto target = Target()) UpdateParticle(*target, Time::DeltaTime());
}

void RGUIMeshParticleRenderer::ReleaseModules() {
  MeshParticleModules& m = modules;
  GiveBack(m.vertColor);
  GiveBack(m.moveParticles);
  GiveBack(m.rotationParticles);
  GiveBack(m.scaleParticles);
  GiveBack(m.uvAnimation);
  GiveBack(m.uv0ZWAnimation);
}

void RGUIMeshParticleRenderer::Release() {
  // Modules go back while the slots still own them, so ResetState finds the slots already empty,
  // whatever it does to them.
  ReleaseModules();
  ResetState();
  dataId = 0;
  meshRenderer = nullptr;
  transform = nullptr;
}

// A module held by a component is not counted, so the sum rises as components release theirs and
// falls as records take them.
size_t RGUIMeshParticleRenderer::PooledModuleCount() {
  return IdleModules<ColorGradient>().size() + IdleModules<Move>().size() + IdleModules<Rotation>().size() +
         IdleModules<Scale>().size() + IdleModules<UVAnimation>().size() + IdleModules<UV0ZWAnimation>().size();
}

}  // namespace Quorvel
