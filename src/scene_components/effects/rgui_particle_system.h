#pragma once

#include <memory>

#include "entity/components/rgui_com.h"
#include "scene_components/effects/particle_keys.h"

namespace Quorvel {

/// The record of a particle component: which record of the blob's particle section sets its particle system up. In a
/// source the component holds the particle system itself, which the packer turns into that record.
struct ParticleSystemItem {
  static constexpr std::string_view kPoolName = "RGUIParticleSystemComDataPool";

  int32_t dataId = 0;
  /// Only in a source.
  std::shared_ptr<ParticleSource> source;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Applies the particle records of one blob to particle systems, and sets them back to record 0.
class RGUIParticleSystemDataPool {
 public:
  using StructType = ParticleSystemData::StructType;

  explicit RGUIParticleSystemDataPool(const RGUIData& data) : data_(data) {}

  /// Switches emission, shape and the renderer off unless the record's mask has them, then applies its structs.
  void SetParticleSystemData(const RGUINode* node, ParticleSystem& system, ParticleSystemRenderer* renderer,
                             int dataId) const;
  /// Stops emitting and gives every module that record `dataId` lists record 0's values, switched off.
  void ResetParticleSystemData(ParticleSystem& system, int dataId) const;
  void UpdateAllModule(const RGUINode* node, ParticleSystem& system, int dataId, bool isReset) const;

  MinMaxCurve GetMinMaxCurve(int structIndex) const;
  MinMaxGradient GetMinMaxGradient(int structIndex) const;

 private:
  struct Keys {
    std::span<const uint8_t> ids;
    std::span<const int32_t> indexes;
  };

  /// The value index of entry i: the struct's own, or record 0's for the key when resetting.
  int32_t IndexOf(StructType type, const Keys& keys, size_t i, bool isReset) const;
  /// The common pattern: the switch, then each key in stored order. Returns nothing; specials go to `special`.
  template <class Special>
  void ApplyModule(StructType type, void* module, const Keys& keys, bool enabled, bool isReset,
                   const ParticleValueReader& values, Special&& special) const;
  void SetMainModule(const RGUINode* node, ParticleSystem& system, const Keys& keys, bool isReset) const;
  void SetEmissionModule(ParticleSystem& system, const Keys& keys, bool enabled, bool isReset) const;
  void SetShapeModule(ParticleSystem& system, const Keys& keys, bool enabled, bool isReset) const;
  void SetSubEmittersModule(const RGUINode* node, ParticleSystem& system, const Keys& keys, bool enabled,
                            bool isReset) const;
  void SetRendererModule(ParticleSystem& system, const Keys& keys, bool enabled, bool isReset) const;

  const RGUIData& data_;
};

/// The particle system of an entity node: applies the node's particle record when the tree is linked, plays it when
/// the tree wakes, and on release sets the pooled particle system back to the default effect.
class RGUIParticleSystem final : public RGUICom {
  ENGINE_OBJECT(RGUIParticleSystem, RGUICom);

 public:
  void Release() override;
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnDestroyInNodeTree() override;
  /// Both as the object has them now, also after a destroyed node's handles were renewed.
  Component* GetComponent() const override { return SystemOnObject(); }
  Renderer* GetRenderer() const override;
  ParticleSystemRenderer* GetParticleSystemRenderer() const { return renderer.Get(); }

  int32_t dataId = 0;
  Ref<ParticleSystem> particleSystem;
  /// The blob's particle data; none before reading and after release.
  const RGUIData* dataPool = nullptr;
  Ref<ParticleSystemRenderer> renderer;

 private:
  void TakeParticleSystem();
  ParticleSystem* SystemOnObject() const;
};

}  // namespace Quorvel
