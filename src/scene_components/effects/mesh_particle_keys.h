#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "entity/data/particle_data.h"
#include "render/particles/mesh_particle_state.h"

namespace Quorvel {

class RecordFields;
class ParticleValueReader;
class ParticleValueSink;

/// Visits the keys of one struct of the mesh-particle section, each with its id, its name and the setting that it
/// sets. The lists (in mesh_particle_keys.cpp) are the one description that drives the applier, the packer's writer and
/// the source form.
class MeshParticleKeyVisitor {
 public:
  /// A byte that is true only when it is 1.
  virtual void Flag(uint8_t id, std::string_view name, bool& value) = 0;
  virtual void Byte(uint8_t id, std::string_view name, uint8_t& value) = 0;
  virtual void Int(uint8_t id, std::string_view name, int32_t& value) = 0;
  virtual void Float(uint8_t id, std::string_view name, float& value) = 0;
  virtual void Float2(uint8_t id, std::string_view name, Vector2& value) = 0;
  virtual void Float3(uint8_t id, std::string_view name, Vector3& value) = 0;
  virtual void Float4(uint8_t id, std::string_view name, Vector4& value) = 0;
  virtual void ColorValue(uint8_t id, std::string_view name, Color& value) = 0;
  virtual void Curve(uint8_t id, std::string_view name, std::optional<AnimationCurve>& value) = 0;
  virtual void GradientValue(uint8_t id, std::string_view name, std::optional<Gradient>& value) = 0;

  /// An enumeration stored as a byte.
  template <class E>
  void Enum(uint8_t id, std::string_view name, E& value) {
    auto stored = static_cast<uint8_t>(value);
    Byte(id, name, stored);
    value = static_cast<E>(stored);
  }

 protected:
  ~MeshParticleKeyVisitor() = default;
};

using MeshParticleStructType = MeshParticleData::StructType;

/// The keys of the main struct, over the particle itself.
void VisitMainKeys(Particle::MeshParticleState& target, MeshParticleKeyVisitor& keys);
void VisitKeys(Particle::ColorGradient& module, MeshParticleKeyVisitor& keys);
void VisitKeys(Particle::Move& module, MeshParticleKeyVisitor& keys);
void VisitKeys(Particle::Rotation& module, MeshParticleKeyVisitor& keys);
void VisitKeys(Particle::Scale& module, MeshParticleKeyVisitor& keys);
void VisitKeys(Particle::UVAnimation& module, MeshParticleKeyVisitor& keys);
void VisitKeys(Particle::UV0ZWAnimation& module, MeshParticleKeyVisitor& keys);

/// Sets the key `id` of a struct from a value index. An index that leads nowhere is logged and sets nothing; an
/// unknown key does nothing.
class MeshParticleKeyReader final : public MeshParticleKeyVisitor {
 public:
  MeshParticleKeyReader(const ParticleValueReader& values, uint8_t id, int32_t index)
      : values_(values), id_(id), index_(index) {}

  void Flag(uint8_t id, std::string_view name, bool& value) override;
  void Byte(uint8_t id, std::string_view name, uint8_t& value) override;
  void Int(uint8_t id, std::string_view name, int32_t& value) override;
  void Float(uint8_t id, std::string_view name, float& value) override;
  void Float2(uint8_t id, std::string_view name, Vector2& value) override;
  void Float3(uint8_t id, std::string_view name, Vector3& value) override;
  void Float4(uint8_t id, std::string_view name, Vector4& value) override;
  void ColorValue(uint8_t id, std::string_view name, Color& value) override;
  void Curve(uint8_t id, std::string_view name, std::optional<AnimationCurve>& value) override;
  void GradientValue(uint8_t id, std::string_view name, std::optional<Gradient>& value) override;

 private:
  const ParticleValueReader& values_;
  uint8_t id_;
  int32_t index_;
};

/// The mesh particle as a source describes it: the main settings, and a record per module that it has, whose
/// "enable" says whether the module is on.
void DescribeMeshParticleSource(RecordFields& f, Particle::MeshParticleState& source);

/// Writes a mesh particle into the sink's mesh-particle section; returns the index of its record.
/// The source is only read; the key lists visit what they may also set.
int32_t WriteMeshParticleRecord(ParticleValueSink& values, Particle::MeshParticleState& source);

}  // namespace Quorvel
