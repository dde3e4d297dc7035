#include "scene_components/mirrors/rgui_renderer_mirrors.h"

#include "entity/data/classic_node.h"
#include "pools/materials/material_mgr.h"
#include "pools/scene/renderer_visibles.h"

namespace Quorvel {

void ForgetRendererMaterials(Renderer* renderer) {
  if (!renderer) return;
  MaterialMgr::Instance().TryDestroyCloneMats(renderer);
  renderer->SetSharedMaterial(nullptr);
}

void ShowRendererAgain(Renderer* renderer) {
  if (!renderer) return;
  // The next life of the object starts with no reason to hide it.
  RendererVisibles::UnRegister(renderer);
  renderer->forceRenderingOff = false;
}

void MeshFilterItem::ToClassic(ClassicNode& node) const { node.Add<MeshFilter>(); }

void RGUIMeshFilter::NoneReadInPool() { meshFilter_ = GetGameObject()->GetComponent<MeshFilter>(); }

void RGUIMeshFilter::ReadInPool(int /*index*/) { NoneReadInPool(); }

void RGUIMeshFilter::Release() {
  if (meshFilter_) meshFilter_->sharedMesh = nullptr;
  meshFilter_ = nullptr;
}

void MeshRendererItem::Describe(RecordFields& f) {
  f.Enum("reflectionProbeUsage", reflectionProbeUsage, {"Off", "BlendProbes", "BlendProbesAndSkybox", "Simple"});
  f.Field("renderingLayerMask", renderingLayerMask);
  f.Field("sortingOrder", sortingOrder);
}

void MeshRendererItem::ApplyTo(MeshRenderer& renderer) const {
  renderer.reflectionProbeUsage = reflectionProbeUsage;
  renderer.renderingLayerMask = renderingLayerMask;
  renderer.sortingOrder = sortingOrder;
}

void MeshRendererItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<MeshRenderer>()); }

void RGUIMeshRenderer::TakeRenderer() {
  renderer_ = GetGameObject()->GetComponent<MeshRenderer>();
  if (!renderer_) throw std::runtime_error("[RGUIMeshRenderer] 对象没有MeshRenderer");
}

void RGUIMeshRenderer::NoneReadInPool() {
  TakeRenderer();
  renderer_->SetEnabled(true);
  MeshRendererItem{}.ApplyTo(*renderer_);
}

void RGUIMeshRenderer::ReadInPool(int index) {
  TakeRenderer();
  renderer_->SetEnabled(IsEnabled());
  Record<MeshRendererItem>(index).ApplyTo(*renderer_);
}

void RGUIMeshRenderer::OnDestroyInNodeTree() { ForgetRendererMaterials(renderer_.Get()); }

void RGUIMeshRenderer::Release() {
  ShowRendererAgain(renderer_.Get());
  renderer_ = nullptr;
}

}  // namespace Quorvel
