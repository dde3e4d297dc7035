#pragma once

#include <memory>

#include "entity/components/rgui_com.h"
#include "render/particles/mesh_particle_state.h"

namespace Quorvel {

/// The record of a mesh particle renderer: which record of the blob's mesh-particle section sets it up. In a source the
/// component holds the settings themselves, which the packer turns into that record.
struct MeshParticleRendererItem {
  static constexpr std::string_view kPoolName = "RGUIMeshParticleRendererComDataPool";

  int32_t dataId = 0;
  /// Only in a source.
  std::shared_ptr<Particle::MeshParticleState> source;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

class RGUIMeshParticleRenderer;

/// Applies the mesh-particle records of one blob to renderers.
class RGUIMeshParticleRendererDataPool {
 public:
  explicit RGUIMeshParticleRendererDataPool(const RGUIData& data) : data_(data) {}

  /// Sets the renderer's main settings and gives it a pooled module for each module struct of record `dataId`, then
  /// switches each module by the record's mask. A record or a struct that is not there is logged and skipped.
  void SetMeshParticleRendererData(RGUIMeshParticleRenderer& com, int dataId) const;

 private:
  const RGUIData& data_;
};

/// One mesh of an entity node animated as a single particle, from the blob's mesh-particle settings: moved, turned and
/// scaled over a fixed life, tinted and given sheet frames through the renderer's property block. The stepping is the
/// engine component's; the module objects come from pools shared by every entity mesh particle.
class RGUIMeshParticleRenderer final : public RGUICom, public Particle::MeshParticleState {
  ENGINE_OBJECT(RGUIMeshParticleRenderer, RGUICom);

 public:
  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;
  Renderer* GetRenderer() const override;
  /// Of the life, 0 to 1.
  float Progress() const { return MeshParticleState::Progress(); }

  /// Gives every module back to its pool.
  void ReleaseModules();
  /// Modules of each kind that wait in the pools, for tests.
  static size_t PooledModuleCount();

  int32_t dataId = 0;
  Ref<Renderer> meshRenderer;
  Ref<Transform> transform;

 private:
  /// Null without a transform.
  std::optional<Particle::MeshParticleTarget> Target() const;
};

}  // namespace Quorvel
