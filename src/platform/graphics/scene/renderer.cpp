#include "platform/graphics/scene/renderer.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

std::vector<Renderer*> active;

}  // namespace

std::span<Renderer* const> Renderer::All() { return active; }

void Renderer::OnEnable() {
  listIndex_ = static_cast<uint32_t>(active.size());
  active.push_back(this);
}

void Renderer::OnDisable() {
  active[listIndex_] = active.back();
  active[listIndex_]->listIndex_ = listIndex_;
  active.pop_back();
  seenInFrame_ = kNeverSeen;
}

void Renderer::SetSharedMaterial(Material* material) {
  if (materials_.empty()) materials_.emplace_back();
  materials_[0] = material;
}

void Renderer::SetSharedMaterials(std::span<const Ref<Material>> materials) {
  if (materials.data() == materials_.data()) return materials_.resize(materials.size());
  materials_.assign(materials.begin(), materials.end());
}

Material* Renderer::OwnMaterial() {
  Material* shared = SharedMaterial();
  if (!shared || ownMaterial_ == shared) return shared;
  Destroy(ownMaterial_);
  ownMaterial_ = shared->Clone();
  materials_[0] = ownMaterial_;
  return ownMaterial_.Get();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock* block) {
  if (block) {
    block_ = *block;
  } else {
    block_.Clear();
  }
  OnPropertyBlockReplaced();
}

Bounds Renderer::WorldBounds() {
  const Mesh* mesh = GetMesh();
  return mesh ? mesh->GetBounds().Transformed(MeshToWorld()) : Bounds{GetTransform().Position(), {}};
}

bool Renderer::IsVisible() const { return seenInFrame_ >= Time::FrameCount() - 1; }

void Renderer::Describe(Fields& f) {
  f.Field("materials", materials_);
  f.Enum("shadowCastingMode", shadowCastingMode, {"Off", "On", "TwoSided", "ShadowsOnly"});
  f.Field("receiveShadows", receiveShadows);
  f.Enum("lightProbeUsage", lightProbeUsage, {"Off", "BlendProbes"});
  f.Enum("reflectionProbeUsage", reflectionProbeUsage, {"Off", "BlendProbes", "BlendProbesAndSkybox", "Simple"});
  f.Field("renderingLayerMask", renderingLayerMask);
  f.Field("sortingLayer", sortingLayer);
  f.Field("sortingOrder", sortingOrder);
  f.Field("lightmapIndex", lightmapIndex);
  f.Field("lightmapScaleOffset", lightmapScaleOffset);
}

void MeshFilter::Describe(Fields& f) { f.Field("mesh", sharedMesh); }

Mesh* MeshRenderer::GetMesh() {
  MeshFilter* filter = filter_.Get();
  if (!filter) filter_ = filter = GetObject().GetComponent<MeshFilter>();
  return filter ? filter->sharedMesh.Get() : nullptr;
}

}  // namespace Engine
