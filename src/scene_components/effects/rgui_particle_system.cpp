/*
 * Applies stored particle records to live particle systems and puts default values back when a
 * pooled system is given up. A record lists structs, each pairing key ids with value indexes;
 * UpdateAllModule sends each module struct to its setter, and most setters go through ApplyModule,
 * which handles plain keys by table and hands the rest to a callback. The component reads its
 * record id first, applies the record once the tree is linked, because sub-emitters and the
 * simulation space are found through node links, plays on awake and resets on release.
 */
#include "scene_components/effects/rgui_particle_system.h"

#include "entity/data/classic_node.h"
#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_node.h"
#include "platform/objects/scene_object.h"
#include "scene_components/mirrors/rgui_renderer_mirrors.h"

namespace Quorvel {

using Kind = ParticleValueKind;

namespace {
constexpr auto kLastSubEmitterType = static_cast<uint8_t>(ParticleSubEmitterType::Manual);
}  // namespace

// A source record gets a fresh ParticleSource and no dataId; any other record reads just dataId
// and does not touch `source`.
void ParticleSystemItem::Describe(RecordFields& f) {
  if (f.IsSource()) {
    source = std::make_shared<ParticleSource>();
    source->Describe(f);
    return;
  }
  f.Field("dataId", dataId);
}

void ParticleSystemItem::ToClassic(ClassicNode& node) const {
  if (!source) return;
  auto& system = node.Add<ParticleSystem>();
  auto& renderer = *system.GetObject().GetOrAddComponent<ParticleSystemRenderer>();
  source->ApplyTo(system, renderer);
  node.WithLinkedObject(source->customSimulationSpace,
                        [&system](SceneObject& object) { system.main.customSimulationSpace = &object.GetTransform(); });
  for (const ParticleSubEmitterSource& entry : source->subEmitters) {
    if (entry.type > kLastSubEmitterType) continue;
    // The entry is captured by value, so the callback does not depend on the loop's reference.
    node.WithLinked<ParticleSystem>(entry.system, [&system, entry](ParticleSystem& child) {
      system.AddSubEmitter(ParticleSubEmitter::Of(&child, static_cast<ParticleSubEmitterType>(entry.type),
                                                  entry.properties, entry.probability));
    });
  }
  if (!source->subEmitters.empty()) system.subEmitters.enabled = true;
}

// ---- Applying ------------------------------------------------------------------------------------------------------

int32_t RGUIParticleSystemDataPool::IndexOf(StructType type, const Keys& keys, size_t i, bool isReset) const {
  // The two spans run in parallel: ids[i] belongs to indexes[i]. When resetting, the key id picks
  // the default index for this module type and the struct's own index is ignored.
  return isReset ? data_.particleSystemData.DefaultIndex(static_cast<int>(type), keys.ids[i]) : keys.indexes[i];
}

// `module` must point at the object that the key table of `type` describes: it arrives untyped,
// and the switch is written at an offset from it.
template <class Special>
void RGUIParticleSystemDataPool::ApplyModule(StructType type, void* module, const Keys& keys, bool enabled,
                                             bool isReset, const ParticleValueReader& values, Special&& special) const {
  const ParticleKeys& list = ParticleKeys::Of(type);
  // A negative offset marks a module without a switch. Resetting writes false whatever `enabled`
  // says.
  if (list.SwitchOffset() >= 0) *(static_cast<bool*>(module) + list.SwitchOffset()) = enabled && !isReset;
  for (size_t i = 0; i < keys.ids.size(); ++i) {
    const ParticleKey* key = list.Find(keys.ids[i]);
    if (!key) continue;
    const int32_t index = IndexOf(type, keys, i, isReset);
    if (key->hasSetting) {
      list.Apply(*key, module, values, index);
    } else {
      // Keys without a plain setting go to the caller with the index already resolved, so the
      // default one when resetting.
      special(keys.ids[i], index);
    }
  }
}

void RGUIParticleSystemDataPool::SetMainModule(const RGUINode* node, ParticleSystem& system, const Keys& keys,
                                               bool isReset) const {
  const ParticleValueReader values(data_, node);
  ApplyModule(StructType::MainModule, &system.main, keys, true, isReset, values, [&](uint8_t id, int32_t index) {
    // Key 10 is the custom simulation space, stored as a link, which is why the reader is built
    // with the node.
    if (id != 10) return;
    // A link that names no node leaves the system without a custom space.
    const RGUINode* linked = isReset ? nullptr : values.Link(index);
    system.main.customSimulationSpace = linked ? linked->transform.Get() : nullptr;
  });
}

void RGUIParticleSystemDataPool::SetEmissionModule(ParticleSystem& system, const Keys& keys, bool enabled,
                                                   bool isReset) const {
  const ParticleValueReader values(data_, nullptr);
  // Reused from call to call: appliers run on the main thread only, one at a time.
  static std::vector<int32_t> burstStructs;
  burstStructs.clear();
  uint8_t burstCount = 0;
  // The callback just gathers the count and the burst structs, so keys 4 and 5 may be stored in
  // either order; the list is built once all keys are through.
  ApplyModule(StructType::EmissionModule, &system.emission, keys, enabled, isReset, values,
              [&](uint8_t id, int32_t index) {
                if (id == 4) values.Number(Kind::Byte, index, burstCount);
                if (id == 5) burstStructs.push_back(index);
              });
  std::vector<ParticleBurst>& bursts = system.emission.bursts;
  if (isReset) return bursts.clear();
  // A count above the bursts listed keeps only those there are.
  bursts.resize(std::min<size_t>(burstCount, burstStructs.size()));
  // With a count of 3 and two structs listed, the list holds two bursts here, so burstStructs[k]
  // stays in range; with a count of 1 the second struct is ignored.
  for (size_t k = 0; k < bursts.size(); ++k) {
    // Resizing leaves existing elements as they were, so a burst that cannot be read is
    // overwritten with one that emits nothing.
    if (!values.Burst(burstStructs[k], bursts[k])) bursts[k] = {.count = 0, .cycleCount = 0, .probability = 0};
  }
}

void RGUIParticleSystemDataPool::SetShapeModule(ParticleSystem& system, const Keys& keys, bool enabled,
                                                bool isReset) const {
  const ParticleValueReader values(data_, nullptr);
  ParticleShapeModule& shape = system.shape;
  ApplyModule(StructType::ShapeModule, &shape, keys, enabled, isReset, values, [&](uint8_t id, int32_t) {
    // The shape's mesh and renderer come from the shape-mesh attachment; these keys only drop what the pooled system
    // may still hold.
    if (id == 38) shape.mesh = nullptr;
    if (id == 21 || id == 39 || id == 40) shape.meshRenderer = nullptr;
    if (id == 22) shape.sprite = nullptr;
  });
}

// Makes its own pass over the keys instead of using ApplyModule: keys 0 and 1 give the start and
// count of a range in the shared sub-emitter pool. Entries are appended to the module's list,
// which is emptied on reset.
void RGUIParticleSystemDataPool::SetSubEmittersModule(const RGUINode* node, ParticleSystem& system, const Keys& keys,
                                                      bool enabled, bool isReset) const {
  const ParticleValueReader values(data_, node);
  ParticleSubEmittersModule& module = system.subEmitters;
  module.enabled = enabled && !isReset;
  int32_t start = 0;
  uint8_t count = 0;
  // Always the struct's own indexes, also when resetting.
  for (size_t i = 0; i < keys.ids.size(); ++i) {
    if (keys.ids[i] == 0) values.Number(Kind::Int32, keys.indexes[i], start);
    if (keys.ids[i] == 1) values.Number(Kind::Byte, keys.indexes[i], count);
  }
  if (isReset) return module.subEmitters.clear();
  if (!node) return;
  const auto& entries = data_.particleSystemData.subEmitterPool;
  for (int32_t i = 0; i < count; ++i) {
    // Widened to 64 bits so that the sum cannot overflow: 2147483647 + 1 becomes 2147483648 and
    // fails the range check.
    const int64_t at = static_cast<int64_t>(start) + i;
    if (at < 0 || static_cast<size_t>(at) >= entries.size()) {
      // Ends at the first position outside the pool: start 8 and count 4 on a pool of 10 handle
      // entries 8 and 9, then log 10 and stop.
      Log::Error("[RGUIParticleSystemDataPool] 索引越界! subEmitterPool, {}", at);
      break;
    }
    // Each birth, collision and death walks all of a system's entries, however many structs list them.
    if (module.subEmitters.size() >= ParticleSystem::kMostSubEmitters) {
      // The second number is the size the list would reach with the remaining entries: 8 held, a
      // count of 5 and i at 2 give 11.
      Log::Error("[RGUIParticleSystemDataPool] 数值无效! subEmitterPool, {}, {}", at,
                 module.subEmitters.size() + static_cast<size_t>(count - i));
      break;
    }
    const ParticleSystemData::SubEmitterItem& entry = entries[at];
    // A bad type costs just this entry, unlike the two cases above, which end the loop.
    if (entry.type > kLastSubEmitterType) {
      Log::Error("[RGUIParticleSystemDataPool] 数值无效! subEmitterPool, {}, {}", at, entry.type);
      continue;
    }
    // An entry whose link resolves to no node, or to one without a particle system, is skipped.
    const RGUINode* linked = node->GetLinkEntityNode(entry.linkId);
    ParticleSystem* child = linked ? linked->GetGameObject()->GetComponent<ParticleSystem>() : nullptr;
    if (!child) continue;
    system.AddSubEmitter(ParticleSubEmitter::Of(child, static_cast<ParticleSubEmitterType>(entry.type),
                                                entry.properties, entry.probability));
  }
}

void RGUIParticleSystemDataPool::SetRendererModule(ParticleSystem& system, const Keys& keys, bool enabled,
                                                   bool isReset) const {
  auto* target = system.GetObject().GetComponent<ParticleSystemRenderer>();
  if (!target) return;
  const ParticleValueReader values(data_, nullptr);
  // The key table describes ParticleRendererKeys and not the renderer, so a copy is changed and
  // written back once by ApplyTo. Settings without a key in the struct keep what was taken from
  // the renderer.
  ParticleRendererKeys settings = ParticleRendererKeys::Of(*target);
  // Cleared first, so that the presence of key 22 decides it.
  settings.customVertexStreams = false;
  ApplyModule(StructType::RendererModule, &settings, keys, enabled, isReset, values, [&](uint8_t id, int32_t) {
    if (id == 22) settings.customVertexStreams = true;
  });
  settings.ApplyTo(*target);
  if (isReset) target->forceRenderingOff = false;
}

// When resetting, the record still picks which modules and keys are visited, while ApplyModule
// takes the values from the defaults.
void RGUIParticleSystemDataPool::UpdateAllModule(const RGUINode* node, ParticleSystem& system, int dataId,
                                                 bool isReset) const {
  const ParticleSystemData& particles = data_.particleSystemData;
  if (dataId < 0 || static_cast<size_t>(dataId) >= particles.particleSystemPool.size()) {
    Log::Error("[RGUIParticleSystemDataPool] 索引越界! particleSystemPool, {}", dataId);
    return;
  }
  const ParticleSystemData::ParticleSystemItem& item = particles.particleSystemPool[dataId];
  const ParticleValueReader values(data_, node);
  for (const int32_t structIndex : item.moduleIndexs) {
    const ParticleSystemData::StructItem* entry = particles.Struct(structIndex);
    // A bad struct index is logged and skipped, so the record's other modules still apply.
    if (!entry) {
      Log::Error("[RGUIParticleSystemDataPool] 索引越界! structTypePool, {}", structIndex);
      continue;
    }
    const StructType type = ParticleSystemData::TypeOf(*entry);
    if (type > StructType::RendererModule) continue;
    // Bit n of the flag belongs to struct type n: a flag of 6, binary 110, enables types 1 and 2
    // and no other.
    const bool enabled = (item.moduleEnableFlag >> static_cast<int>(type) & 1) != 0;
    const Keys keys{particles.KeysOf(*entry), particles.IndexesOf(*entry)};
    switch (type) {
      case StructType::MainModule: SetMainModule(node, system, keys, isReset); break;
      case StructType::EmissionModule: SetEmissionModule(system, keys, enabled, isReset); break;
      case StructType::ShapeModule: SetShapeModule(system, keys, enabled, isReset); break;
      case StructType::SubEmittersModule: SetSubEmittersModule(node, system, keys, enabled, isReset); break;
      case StructType::RendererModule: SetRendererModule(system, keys, enabled, isReset); break;
      default:
        // These modules have no special keys to handle, so the shared pass does all the work. A
        // null from ModuleOf skips the struct.
        if (void* module = ModuleOf(system, type)) {
          ApplyModule(type, module, keys, enabled, isReset, values, [](uint8_t, int32_t) {});
        }
        break;
    }
  }
}

void RGUIParticleSystemDataPool::SetParticleSystemData(const RGUINode* node, ParticleSystem& system,
                                                       ParticleSystemRenderer* renderer, int dataId) const {
  const auto& pool = data_.particleSystemData.particleSystemPool;
  if (dataId < 0 || static_cast<size_t>(dataId) >= pool.size()) {
    Log::Error("[RGUIParticleSystemDataPool] 索引越界! particleSystemPool, {}", dataId);
    return;
  }
  // UpdateAllModule touches just the modules the record lists, so a cleared bit of an unlisted
  // module would have no effect there. These three are therefore switched off beforehand. A mask
  // of 2 leaves emission alone and switches off shape and, if one is given, the renderer.
  const int32_t mask = pool[dataId].moduleEnableFlag;
  if (!(mask >> 1 & 1)) system.emission.enabled = false;
  if (!(mask >> 2 & 1)) system.shape.enabled = false;
  if (!(mask >> 22 & 1) && renderer) renderer->SetEnabled(false);
  UpdateAllModule(node, system, dataId, false);
}

void RGUIParticleSystemDataPool::ResetParticleSystemData(ParticleSystem& system, int dataId) const {
  system.Stop(true, ParticleStopBehavior::StopEmitting);
  // No node is needed: the setters that follow links do not resolve them when resetting.
  UpdateAllModule(nullptr, system, dataId, true);
}

MinMaxCurve RGUIParticleSystemDataPool::GetMinMaxCurve(int structIndex) const {
  MinMaxCurve curve;
  // Preset before reading, so a curve the reader leaves untouched has multiplier 0.
  curve.multiplier = 0;
  ParticleValueReader(data_, nullptr).Curve(structIndex, curve);
  return curve;
}

MinMaxGradient RGUIParticleSystemDataPool::GetMinMaxGradient(int structIndex) const {
  MinMaxGradient gradient(Color::Clear());
  gradient.colorMin = Color::Clear();
  ParticleValueReader(data_, nullptr).Gradient(structIndex, gradient);
  return gradient;
}

// ---- The component -------------------------------------------------------------------------------------------------

void RGUIParticleSystem::TakeParticleSystem() {
  particleSystem = GetGameObject()->GetComponent<ParticleSystem>();
  // A missing renderer is added only where there is a particle system; otherwise both references
  // end up null.
  renderer = particleSystem ? GetGameObject()->GetOrAddComponent<ParticleSystemRenderer>() : nullptr;
}

ParticleSystem* RGUIParticleSystem::SystemOnObject() const {
  const SceneObject* object = GetGameObject();
  return object ? object->GetComponent<ParticleSystem>() : nullptr;
}

Renderer* RGUIParticleSystem::GetRenderer() const {
  const SceneObject* object = GetGameObject();
  return object ? object->GetComponent<ParticleSystemRenderer>() : nullptr;
}

// Leaves dataPool unset, so OnLinkInNodeTree applies no record and the system keeps the settings
// it has.
void RGUIParticleSystem::NoneReadInPool() { TakeParticleSystem(); }

void RGUIParticleSystem::ReadInPool(int index) {
  dataId = Record<ParticleSystemItem>(index).dataId;
  // Kept with dataId, which is an index into this blob's records and means nothing against
  // another's.
  dataPool = rguiData;
  TakeParticleSystem();
}

void RGUIParticleSystem::OnLinkInNodeTree() {
  if (!particleSystem || !dataPool) return;
  // Particles of an earlier use are cleared before the new settings come in; playback waits for
  // OnAwakeInNodeTree.
  particleSystem->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  RGUIParticleSystemDataPool(*dataPool).SetParticleSystemData(node, *particleSystem, renderer.Get(), dataId);
}

void RGUIParticleSystem::OnAwakeInNodeTree() {
  if (particleSystem) particleSystem->Play(true);
}

// Clones made for the renderer (an effect's fade or tint) would outlive the node in the pooled object.
void RGUIParticleSystem::OnDestroyInNodeTree() { ForgetRendererMaterials(renderer.Get()); }

void RGUIParticleSystem::Release() {
  dataId = 0;
  renderer = nullptr;
  // Found again: a destroyed node's object has new handles by now, so that scripts lose theirs.
  if (ParticleSystem* system = SystemOnObject()) {
    system->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    // Needs dataPool, which is therefore cleared last. Record 0 supplies the list of modules to
    // visit as well as the values; without a pool the system is just stopped and cleared.
    if (dataPool) RGUIParticleSystemDataPool(*dataPool).ResetParticleSystemData(*system, 0);
  }
  particleSystem = nullptr;
  dataPool = nullptr;
}

}  // namespace Quorvel
