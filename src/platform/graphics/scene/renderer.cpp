/*
 * Keeps the list of enabled renderers, their material slots and property blocks, and the copying
 * of their stored fields. WorldBounds asks the derived kind for its mesh, which MeshRenderer takes
 * from the MeshFilter on its object. Each renderer remembers its place in the list, so leaving the
 * list needs no search.
 */
#include "platform/graphics/scene/renderer.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/loop/time.h"

namespace Engine {

std::string SortingLayerName(int32_t layer) { return std::to_string(layer); }

namespace {

std::vector<Renderer*> active;

}  // namespace

std::span<Renderer* const> Renderer::All() { return active; }

void Renderer::OnEnable() {
  listIndex_ = static_cast<uint32_t>(active.size());
  active.push_back(this);
}

void Renderer::OnDisable() {
  // The last renderer takes the freed place and must learn its new index, or its own removal would
  // later take out the wrong entry. When this one is the last, both steps change nothing.
  active[listIndex_] = active.back();
  active[listIndex_]->listIndex_ = listIndex_;
  active.pop_back();
  // Forgets the last sighting, so that it does not count as visible when enabled again before a
  // camera finds it.
  seenInFrame_ = kNeverSeen;
}

void Renderer::SetSharedMaterial(Material* material) {
  if (materials_.empty()) materials_.emplace_back();
  materials_[0] = material;
}

void Renderer::SetSharedMaterials(std::span<const Ref<Material>> materials) {
  // The span may come from SharedMaterials of this same renderer. Assigning a vector from its own
  // elements is not allowed, so the list is just cut to the span's length.
  if (materials.data() == materials_.data()) return materials_.resize(materials.size());
  materials_.assign(materials.begin(), materials.end());
}

Material* Renderer::OwnMaterial() {
  Material* shared = SharedMaterial();
  // A second call finds the copy already in the slot and returns it, so repeated calls do not
  // clone again.
  if (!shared || ownMaterial_ == shared) return shared;
  // An earlier copy may remain after SetSharedMaterial put another material in the slot. It goes
  // before its handle is overwritten.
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

// In frame 10 a sighting in frame 9 or 10 counts. The never-seen value of -2 fails even in frame
// 0, where the limit is -1.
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

// Must cover the same fields as Describe: one added there but not here would be lost in a copy.
void Renderer::CopyStoredFields(const Renderer& original) {
  // As a read of the binary form gives them: a handle to what is gone as null, and a value beyond the names as 0.
  materials_.resize(original.materials_.size());
  for (size_t slot = 0; slot < materials_.size(); ++slot) materials_[slot] = original.materials_[slot].Get();
  // The count is the number of names that Describe lists for the enum. With 4 names, 3 is kept and
  // 7 becomes 0.
  const auto named = [](auto value, int count) {
    return static_cast<int>(value) >= 0 && static_cast<int>(value) < count ? value : decltype(value){};
  };
  shadowCastingMode = named(original.shadowCastingMode, 4);
  receiveShadows = original.receiveShadows;
  lightProbeUsage = named(original.lightProbeUsage, 2);
  reflectionProbeUsage = named(original.reflectionProbeUsage, 4);
  renderingLayerMask = original.renderingLayerMask;
  sortingLayer = original.sortingLayer;
  sortingOrder = original.sortingOrder;
  lightmapIndex = original.lightmapIndex;
  lightmapScaleOffset = original.lightmapScaleOffset;
}

void MeshFilter::Describe(Fields& f) { f.Field("mesh", sharedMesh); }

Object::FieldCopy MeshFilter::OwnFieldCopy() const {
  // A derived type inherits this method but may store more fields, so it gets null instead of a
  // copier that would miss them.
  if (&GetType() != &kType) return nullptr;
  return [](const Object& original, Object& copy) {
    static_cast<MeshFilter&>(copy).sharedMesh = static_cast<const MeshFilter&>(original).sharedMesh.Get();
  };
}

Object::FieldCopy MeshRenderer::OwnFieldCopy() const {
  if (&GetType() != &kType) return nullptr;
  return [](const Object& original, Object& copy) {
    static_cast<MeshRenderer&>(copy).CopyStoredFields(static_cast<const MeshRenderer&>(original));
  };
}

Mesh* MeshRenderer::GetMesh() {
  MeshFilter* filter = filter_.Get();
  // The filter is looked up when the kept handle gives null, so a filter added later is still
  // found.
  if (!filter) filter_ = filter = GetObject().GetComponent<MeshFilter>();
  return filter ? filter->sharedMesh.Get() : nullptr;
}

}  // namespace Engine
