#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "entity/data/particle_data.h"
#include "entity/data/record_fields.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"

namespace Quorvel {

class RGUIData;
class RGUINode;

/// What the value index of a particle key selects.
enum class ParticleValueKind : uint8_t {
  None,  ///< No key has this id.
  Byte,
  Flag,  ///< A byte that is true only when it is 1.
  Int16,
  Int32,
  Float,
  Vector2,
  Vector3,
  Color,
  AnimationCurve,
  Gradient,
  CurveStruct,
  GradientStruct,
  BurstStruct,
  Link,     ///< An int16 link id of a node of the same tree.
  Ignored,  ///< The index means nothing: the key clears a reference, or installs a fixed value.
};

/// The renderer settings that the particle data carries, taken from and given back to the renderer as a whole.
struct ParticleRendererKeys : ParticleRendererSettings {
  bool enabled = true;
  int16_t sortingOrder = 0;
  /// Installs position, normal, colour, the first texture coordinates and the x and y of custom data 1.
  bool customVertexStreams = false;

  static ParticleRendererKeys Of(const ParticleSystemRenderer& renderer);
  void ApplyTo(ParticleSystemRenderer& renderer) const;
};
void Describe(Fields& f, ParticleRendererKeys& keys);

/// One key of a module or a shared struct: its name, its kind, and the setting of the platform module that it sets.
struct ParticleKey {
  std::string_view name;
  ParticleValueKind kind = ParticleValueKind::None;
  /// Whether it has a setting; a key without one is read and stepped over.
  bool hasSetting = false;
  /// The key that the writer uses for its setting. Multipliers, and second names for a setting, are not.
  bool isPrimary = false;
  size_t offset = 0;
  /// A multiplier sets the curve's multiplier in the curve modes and its constant otherwise.
  bool isMultiplier = false;
};

class ParticleValueReader;
class ParticleValueSink;

/// The keys of one module or shared struct, by id, over its platform struct. Each module lists its keys once (in
/// particle_keys.cpp); that list drives the applier, the reset to record 0 and the writer of the packer.
class ParticleKeys {
 public:
  using StructType = ParticleSystemData::StructType;

  /// The keys of a struct type; an empty list for a type without keys.
  static const ParticleKeys& Of(StructType type);

  std::span<const ParticleKey> Keys() const { return keys_; }
  const ParticleKey* Find(uint8_t id) const {
    return id < keys_.size() && keys_[id].kind != ParticleValueKind::None ? &keys_[id] : nullptr;
  }
  /// Of the module's on/off switch; negative for a module without one.
  ptrdiff_t SwitchOffset() const { return switchOffset_; }

  /// Sets one key of `target` (a struct of this list's type) from a value index. False where the index leads nowhere
  /// or the key has no setting of the plain kinds; links, bursts and ignored keys are the appliers' own.
  bool Apply(const ParticleKey& key, void* target, const ParticleValueReader& values, int32_t index) const;
  /// The value index of the key's setting in `source`.
  int32_t Write(const ParticleKey& key, const void* source, ParticleValueSink& values) const;
  /// Whether the key's setting is the same in both.
  bool Same(const ParticleKey& key, const void* a, const void* b) const;

  // The description calls.
  template <class T>
  void Number(uint8_t id, std::string_view name, ParticleValueKind kind, T& setting) {
    Add(id, name, kind, &setting, NumberOps<T>());
  }
  void Vector(uint8_t id, std::string_view name, Vector2& setting);
  void Vector(uint8_t id, std::string_view name, Vector3& setting);
  void Curve(uint8_t id, std::string_view name, MinMaxCurve& setting);
  void Multiplier(uint8_t id, std::string_view name, MinMaxCurve& setting);
  void Gradient(uint8_t id, std::string_view name, MinMaxGradient& setting);
  void AnimationCurve(uint8_t id, std::string_view name, Engine::AnimationCurve& setting);
  void ColorValue(uint8_t id, std::string_view name, Color& setting);
  void GradientValue(uint8_t id, std::string_view name, Engine::Gradient& setting);
  /// A number of things: a negative one is refused.
  void Count(uint8_t id, std::string_view name, int& setting);
  /// A key whose setting the platform module lacks.
  void Unused(uint8_t id, std::string_view name, ParticleValueKind kind);
  /// A key that its applier handles itself: links, bursts, ignored references.
  void Special(uint8_t id, std::string_view name, ParticleValueKind kind);
  void Switch(bool& enabled) { switchOffset_ = OffsetOf(&enabled); }

  /// How a setting of one type is read, written and compared.
  struct Ops {
    bool (*apply)(void* setting, const ParticleValueReader& values, ParticleValueKind kind, int32_t index);
    int32_t (*write)(const void* setting, ParticleValueSink& values, ParticleValueKind kind);
    bool (*same)(const void* a, const void* b);
  };

 private:
  explicit ParticleKeys(const void* base) : base_(static_cast<const char*>(base)) {}
  template <class T>
  static Ops NumberOps();
  /// Has number key `id`, of a setting of type T, refuse what lies outside [kLeast, kMost]: no effect means it, and the
  /// system might not end what it starts.
  template <class T, double kLeast, double kMost>
  void Bound(uint8_t id);
  /// Has curve key `id`, or its multiplier, refuse a value that leaves the curve giving more than kMost.
  template <double kMost>
  void BoundCurve(uint8_t id);
  ptrdiff_t OffsetOf(const void* setting) const { return static_cast<const char*>(setting) - base_; }
  void Add(uint8_t id, std::string_view name, ParticleValueKind kind, const void* setting, Ops ops,
           bool isMultiplier = false);

  friend struct ParticleKeyLists;
  const char* base_;
  std::vector<ParticleKey> keys_;
  std::vector<Ops> ops_;
  ptrdiff_t switchOffset_ = -1;
};

/// Reads value indexes against the pools of one blob. Every index is checked; one that leads nowhere is logged.
class ParticleValueReader {
 public:
  /// `owner` names the reader in the log.
  ParticleValueReader(const RGUIData& data, const RGUINode* node, std::string_view owner = "RGUIParticleSystemDataPool")
      : data_(data), node_(node), owner_(owner) {}

  template <class T>
  bool Number(ParticleValueKind kind, int32_t index, T& out) const {
    double value = 0;
    if (!Number(kind, index, value)) return false;
    out = static_cast<T>(value);
    return true;
  }
  bool Number(ParticleValueKind kind, int32_t index, double& out) const;
  bool Vector(int32_t index, Vector2& out) const;
  bool Vector(int32_t index, Vector3& out) const;
  bool Vector(int32_t index, Vector4& out) const;
  bool ColorAt(int32_t index, Color& out) const;
  bool CurveAt(int32_t index, Engine::AnimationCurve& out) const;
  bool GradientAt(int32_t index, Engine::Gradient& out) const;
  /// A shared struct built from its keys, from the all-zero value.
  bool Curve(int32_t structIndex, MinMaxCurve& out) const;
  bool Gradient(int32_t structIndex, MinMaxGradient& out) const;
  bool Burst(int32_t structIndex, ParticleBurst& out) const;
  /// The node that an int16 link id names, from the node being set up; null if none.
  RGUINode* Link(int32_t index) const;

  /// Logs a value that its setting cannot take (an option past the last, a number that is not finite, a negative
  /// count); false, so that the setting keeps what it had.
  bool RefuseValue(ParticleValueKind kind, int32_t index, double value) const;

  const RGUIData& Data() const { return data_; }
  const ParticleSystemData& Particles() const;

 private:
  bool Shared(ParticleSystemData::StructType type, int32_t structIndex, void* out) const;
  bool Refuse(std::string_view pool, int32_t index) const;

  const RGUIData& data_;
  const RGUINode* node_;
  std::string_view owner_;
};

/// Where the writer puts the values of keys, each a value index.
class ParticleValueSink {
 public:
  virtual int32_t Byte(uint8_t value) = 0;
  virtual int32_t Short(int16_t value) = 0;
  virtual int32_t Int(int32_t value) = 0;
  virtual int32_t Float(float value) = 0;
  virtual int32_t Float2(Vector2 value) = 0;
  virtual int32_t Float3(Vector3 value) = 0;
  virtual int32_t Float4(Vector4 value) = 0;
  virtual int32_t ColorValue(Color value) = 0;
  virtual int32_t Curve(const Engine::AnimationCurve& value) = 0;
  virtual int32_t GradientValue(const Engine::Gradient& value) = 0;
  ParticleSectionWriter& Section() { return section_; }
  /// The mesh-particle section's tables.
  KeyedStructWriter& MeshParticleSection() { return meshParticleSection_; }

 protected:
  ~ParticleValueSink() = default;

 private:
  ParticleSectionWriter section_;
  KeyedStructWriter meshParticleSection_;
};

/// An entry of the sub-emitter table, in the source.
struct ParticleSubEmitterSource {
  LinkId system = kNoLink;
  uint8_t type = 0;        ///< 0 birth, 1 collision, 2 death, 3 trigger, 4 manual.
  uint8_t properties = 0;  ///< 1 colour, 2 size, 4 rotation, 8 lifetime, 16 duration.
  float probability = 1;
};

/// A particle system as a source describes it: the platform's own modules and renderer settings, with links by node.
/// The packer turns it into a record of the particle section; a classic template takes it as it is.
struct ParticleSource {
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleVelocityOverLifetimeModule velocityOverLifetime;
  ParticleLimitVelocityModule limitVelocityOverLifetime;
  ParticleInheritVelocityModule inheritVelocity;
  ParticleLifetimeByEmitterSpeedModule lifetimeByEmitterSpeed;
  ParticleForceOverLifetimeModule forceOverLifetime;
  ParticleColorOverLifetimeModule colorOverLifetime;
  ParticleSizeModule sizeOverLifetime;
  ParticleSizeBySpeedModule sizeBySpeed;
  ParticleRotationModule rotationOverLifetime;
  ParticleRotationBySpeedModule rotationBySpeed;
  ParticleExternalForcesModule externalForces;
  ParticleCollisionModule collision;
  ParticleTextureSheetModule textureSheetAnimation;
  ParticleCustomDataModule customData;
  ParticleRendererKeys renderer;
  LinkId customSimulationSpace = kNoLink;
  std::vector<ParticleSubEmitterSource> subEmitters;

  /// The default effect: what a reset particle system has, with every module but the main one off.
  static ParticleSource Defaults();

  void Describe(RecordFields& f);
  /// For a classic template: everything but the links.
  void ApplyTo(ParticleSystem& system, ParticleSystemRenderer& renderer) const;
};

/// The platform module of a struct type, in a particle system or a source; null for types without one.
void* ModuleOf(ParticleSystem& system, ParticleSystemData::StructType type);
void* ModuleOf(ParticleSource& source, ParticleSystemData::StructType type);

/// Adds record 0: every module type in order, each listing every one of its keys with its default value.
int32_t WriteDefaultParticleRecord(ParticleValueSink& values);
/// Adds a record for a source: the modules that are on or differ from the default, each with the keys that differ.
int32_t WriteParticleRecord(ParticleValueSink& values, const ParticleSource& source);

}  // namespace Quorvel
