#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "platform/io/bytes.h"

namespace Quorvel {

/// Structs of (key id, value index) pairs and the records that each list some of them: the shape that both particle
/// sections of a blob share. A struct's type means what its section says. Only the framing is checked here; a struct
/// index or a value index is checked where it is used.
struct KeyedStructPool {
  struct StructItem {
    uint8_t type;
    uint32_t first;  ///< Of its pairs in `keyIds` and `indexes`.
    uint8_t count;
  };

  struct Record {
    int32_t moduleEnableFlag = 0;
    /// In the order in which they are applied.
    std::vector<int32_t> moduleIndexs;
  };

  const StructItem* Struct(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < structs.size() ? &structs[index] : nullptr;
  }
  std::span<const uint8_t> KeysOf(const StructItem& item) const { return {keyIds.data() + item.first, item.count}; }
  std::span<const int32_t> IndexesOf(const StructItem& item) const { return {indexes.data() + item.first, item.count}; }

  std::vector<StructItem> structs;
  std::vector<uint8_t> keyIds;
  std::vector<int32_t> indexes;

 protected:
  /// Each returns the bytes it took; a cut item ends the table and is left out.
  size_t ReadStructs(Engine::ByteReader& in);
  static size_t ReadRecords(Engine::ByteReader& in, std::vector<Record>& records);
};

/// Writes what KeyedStructPool reads: structs as they are added, and each struct of a shared kind once.
class KeyedStructWriter {
 public:
  struct Pair {
    uint8_t keyId;
    int32_t index;
  };

  /// Equal structs of a shared kind get one index.
  int32_t AddStruct(uint8_t type, std::span<const Pair> pairs, bool isShared = false);
  int32_t AddRecord(int32_t moduleEnableFlag, std::span<const int32_t> moduleIndexs);
  int32_t RecordCount() const { return recordCount_; }
  /// The struct table, then the record table.
  void WriteTo(Engine::ByteWriter& out) const;

 private:
  Engine::ByteWriter structs_, records_;
  int32_t structCount_ = 0, recordCount_ = 0;
  std::map<Engine::Bytes, int32_t> shared_;
};

/// The particle section of an entity data blob: module settings as pairs of a key and an index into the blob's value
/// pools, shared structs for curves, gradients and bursts, the particle records that list them, and the sub-emitter
/// entries. Record 0 is the default effect that every pooled particle system goes back to. Only the framing is checked
/// here; a struct index or a value index is checked where it is used.
struct ParticleSystemData : KeyedStructPool {
  /// What a struct describes: one module of a particle system, or a shared value.
  enum class StructType : uint8_t {
    MainModule,
    EmissionModule,
    ShapeModule,
    VelocityOverLifetimeModule,
    LimitVelocityOverLifetimeModule,
    InheritVelocityModule,
    LifetimeByEmitterSpeedModule,
    ForceOverLifetimeModule,
    ColorOverLifetimeModule,
    SizeOverLifetimeModule,
    SizeBySpeedModule,
    RotationOverLifetimeModule,
    RotationBySpeedModule,
    ExternalForcesModule,
    NoiseModule,
    CollisionModule,
    TriggerModule,
    SubEmittersModule,
    TextureSheetAnimationModule,
    LightsModule,
    TrailModule,
    CustomDataModule,
    RendererModule,
    MinMaxCurve,
    MinMaxGradient,
    Burst,
    Max,
  };
  static constexpr int kModuleTypeCount = static_cast<int>(StructType::RendererModule) + 1;

  using ParticleSystemItem = Record;

  struct SubEmitterItem {
    float probability;
    uint8_t properties;  ///< What a particle passes on: 1 colour, 2 size, 4 rotation, 8 lifetime, 16 duration.
    int32_t linkId;
    uint8_t type;  ///< 0 birth, 1 collision, 2 death, 3 trigger, 4 manual.
  };

  /// Logs what does not add up and keeps every whole item that was read before it.
  void UnSerialize(Engine::ByteSpan section, size_t offset);

  static StructType TypeOf(const StructItem& item) { return static_cast<StructType>(item.type); }
  /// Record 0's value index for a key of a module, or -1 where record 0 has none.
  int32_t DefaultIndex(int moduleType, uint8_t keyId) const;

  std::vector<ParticleSystemItem> particleSystemPool;
  std::vector<SubEmitterItem> subEmitterPool;
  /// Per module type, record 0's value index by key id; built when the section is read.
  std::vector<std::vector<int32_t>> defaultModuleItems;

 private:
  size_t ReadSubEmitters(Engine::ByteReader& in);
  void InitDefaults();
};

/// Writes what ParticleSystemData reads: structs as they are added, and each shared struct once.
class ParticleSectionWriter {
 public:
  using StructType = ParticleSystemData::StructType;
  using Pair = KeyedStructWriter::Pair;

  /// Equal structs of a shared kind get one index.
  int32_t AddStruct(StructType type, std::span<const Pair> pairs);
  int32_t AddParticleSystem(int32_t moduleEnableFlag, std::span<const int32_t> moduleIndexs);
  int32_t AddSubEmitter(const ParticleSystemData::SubEmitterItem& item);
  int32_t ParticleSystemCount() const { return keyed_.RecordCount(); }
  Engine::Bytes Finish() const;

 private:
  KeyedStructWriter keyed_;
  Engine::ByteWriter subEmitters_;
  int32_t subEmitterCount_ = 0;
};

/// The mesh-particle section of an entity data blob: the settings of the mesh particle renderers of its nodes, as
/// structs of one module each and the records that list them.
struct MeshParticleData : KeyedStructPool {
  /// What a struct describes. The main module's keys set the renderer itself.
  enum class StructType : uint8_t {
    MainModule,
    ColorGradientModule,
    MoveModule,
    RotationModule,
    ScaleModule,
    UVAnimationModule,
    UV0ZWAnimationModule,
    Max,
  };

  /// Logs what does not add up and keeps every whole item that was read before it. An empty section holds nothing.
  void UnSerialize(Engine::ByteSpan section, size_t offset);

  std::vector<Record> meshParticlePool;
};

}  // namespace Quorvel
