#pragma once

#include <span>
#include <vector>

#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/objects/scene_object.h"

namespace Engine {

enum class ShadowCastingMode : uint8_t { Off, On, TwoSided, ShadowsOnly };
enum class LightProbeUsage : uint8_t { Off, BlendProbes };
enum class ReflectionProbeUsage : uint8_t { Off, BlendProbes, BlendProbesAndSkybox, Simple };

/// Draws a mesh while active and enabled: each sub-mesh with the material of the same index, and the last one again for
/// each material beyond that. An empty material slot draws nothing. A kind of renderer says where its mesh comes from.
/// The name of a sorting layer. Layers here are numbers only, so a layer's name is its number's text.
std::string SortingLayerName(int32_t layer);

class Renderer : public Component {
  ENGINE_OBJECT(Renderer, Component);

 public:
  static constexpr int kNoLightmap = -1;

  /// The active ones, in no particular order. Do not hold it across a call that may enable or disable one.
  static std::span<Renderer* const> All();

  /// The first slot.
  Material* SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].Get(); }
  void SetSharedMaterial(Material* material);
  std::span<const Ref<Material>> SharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::span<const Ref<Material>> materials);
  /// The first slot, after replacing it with a copy that belongs to this renderer and is destroyed with it.
  Material* OwnMaterial();

  /// Copies the block. Null clears it.
  void SetPropertyBlock(const MaterialPropertyBlock* block);
  const MaterialPropertyBlock& PropertyBlock() const { return block_; }

  /// What to draw, or null.
  virtual Mesh* GetMesh() = 0;
  /// From the mesh's space to the world.
  virtual const Matrix4x4& MeshToWorld() const { return GetTransform().LocalToWorld(); }
  /// A point at its position while it has no mesh.
  Bounds WorldBounds();
  /// Whether a camera found it in view in this frame or the last.
  bool IsVisible() const;
  /// How many copies of the mesh one draw makes. Kinds that draw many things from one mesh, such as particles, set it.
  int InstanceCount() const { return instanceCount_; }
  /// Added to its distance from the camera when transparent things are sorted back to front.
  virtual float SortingFudge() const { return 0; }

  void Describe(Fields& f) override;

  /// Hides it without touching the enabled flag.
  bool forceRenderingOff = false;
  /// Set by a level-of-detail group while it shows another level. Never stored.
  bool hiddenByLODGroup = false;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
  ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
  uint32_t renderingLayerMask = 1;
  /// Lower layers draw first, then lower orders. Both are clamped to 16 bits and shared with canvases.
  int32_t sortingLayer = 0;
  int32_t sortingOrder = 0;
  /// Into RenderSettings::lightmaps.
  int32_t lightmapIndex = kNoLightmap;
  Vector4 lightmapScaleOffset{1, 1, 0, 0};

 protected:
  /// What Describe stores, taken from `original`; for a kind that adds no stored fields of its own.
  void CopyStoredFields(const Renderer& original);
  /// For a renderer that writes values of its own beside those that others set.
  MaterialPropertyBlock& OwnPropertyBlock() { return block_; }
  /// After SetPropertyBlock, for such a renderer to write its own values again.
  virtual void OnPropertyBlockReplaced() {}
  void OnEnable() override;
  int instanceCount_ = 1;
  void OnDisable() override;
  void OnDestroy() override { DestroyImmediate(ownMaterial_); }

 private:
  friend class CullingResults;
  static constexpr int32_t kNeverSeen = -2;

  int32_t seenInFrame_ = kNeverSeen;
  uint32_t listIndex_ = 0;
  std::vector<Ref<Material>> materials_;
  MaterialPropertyBlock block_;
  Ref<Material> ownMaterial_;
};

/// Holds the mesh for the MeshRenderer of the same object.
class MeshFilter : public Component {
  ENGINE_OBJECT(MeshFilter, Component);

 public:
  void Describe(Fields& f) override;
  FieldCopy OwnFieldCopy() const override;

  Ref<Mesh> sharedMesh;
};

class MeshRenderer : public Renderer {
  ENGINE_OBJECT(MeshRenderer, Renderer);

 public:
  Mesh* GetMesh() override;
  FieldCopy OwnFieldCopy() const override;

 private:
  Ref<MeshFilter> filter_;
};

}  // namespace Engine
