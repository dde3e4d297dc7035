/*
 * Turns changes of a graphic's settings, parent, canvas or size into dirty flags, and later turns
 * those flags into a mesh, a material and a texture on a canvas renderer. Setters mark and queue
 * the graphic; Rebuild then fills a shared vertex stream, lets the mesh modifiers edit it, and
 * passes the material through stencil masking and the material modifiers. Enabling enters the
 * graphic in a shared list, and its index there doubles as the sign that it is running, which
 * masking and canvas caching test. Disabling undoes this and gives back the pooled mesh, the proxy
 * and the stencil variant.
 */
#include "widgets/graphics/graphic.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/data/ui_data.h"
#include "widgets/graphics/srp_graphic.h"
#include "widgets/masks/mask.h"
#include "widgets/masks/rect_mask_2d.h"
#include "widgets/masks/stencil_material.h"
#include "widgets/mesh/image_mesh.h"
#include "widgets/mesh/mesh_pool.h"

namespace Engine {
namespace {

// Kept dense: a running graphic's enabledIndex_ is its position here, and -1 means that it is not
// in the list.
std::vector<Graphic*> enabledGraphics;

Material& LazyDefaultMaterial(Ref<Material>& material, std::string_view name) {
  if (!material) {
    material = New<Material>(Canvas::DefaultMaterial().GetShader());
    material->SetName(name);
  }
  return *material;
}

/// Calls `visit` for each enabled component of the object that implements the interface. It may add components.
template <class Interface, class Visit>
void ForEachEnabled(const SceneObject& object, Visit visit) {
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component* component = object.Components()[i];
    if (!component->Enabled()) continue;
    if (auto* found = dynamic_cast<Interface*>(component)) visit(*found);
  }
}

}  // namespace

Material& Graphic::DefaultGraphicMaterial() { return Canvas::DefaultMaterial(); }

Material& Graphic::DefaultGraphicWhiteMaterial() {
  static Ref<Material> material;
  return LazyDefaultMaterial(material, "Default UI White Material");
}

Material& Graphic::DefaultGraphicFontMaterial() {
  static Ref<Material> material;
  return LazyDefaultMaterial(material, "Default UI Font Material");
}

std::span<Graphic* const> Graphic::AllEnabled() { return enabledGraphics; }

// Adding the component on demand lets callers use the result without a null check, but it means
// that even this const getter can change the object.
RectTransform& Graphic::GetRectTransform() const {
  RectTransform* rect = GetObject().GetRectTransform();
  return rect ? *rect : *GetObject().AddComponent<RectTransform>();
}

CanvasRenderer& Graphic::GetCanvasRenderer() const {
  if (!renderer_) renderer_ = GetObject().GetOrAddComponent<CanvasRenderer>();
  return *renderer_;
}

Canvas* Graphic::GetCanvas() const {
  // Only a running graphic is sure to hear of every change.
  if (!canvas_ || enabledIndex_ < 0) canvas_ = Canvas::Of(GetObject());
  return canvas_.Get();
}

void Graphic::SetColor(Color color) { SetShape(color_, color); }

Material* Graphic::GetMaterial() const { return material_ ? material_.Get() : &DefaultMaterial(); }

// The new material is stored before the comparison with the old one, so setting the same material
// again causes no rebuild.
void Graphic::SetMaterial(Material* material) {
  if (std::exchange(material_, material) != Ref(material)) SetMaterialDirty();
}

// Modifiers form a chain in component order: the first gets the stencil variant, or the plain
// material without a mask, and each later one gets what the one before it returned.
Material* Graphic::MaterialForRendering() {
  Material* material = GetMaskedMaterial(GetMaterial());
  ForEachEnabled<IMaterialModifier>(GetObject(),
                                    [&](auto& modifier) { material = modifier.GetModifiedMaterial(material); });
  return material;
}

Material* Graphic::GetMaskedMaterial(Material* material) {
  // The graphic of a mask gets its variant from that mask, which is one of its modifiers.
  const Mask* mask = GetObject().GetComponent<Mask>();
  const bool isMasked = material && maskable_ && enabledIndex_ >= 0 && !(mask && mask->Enabled());
  const int depth = isMasked ? Mask::StencilDepthOf(GetObject()) : 0;
  // The new variant is obtained before the held one is let go. At depth 0 this just drops the held
  // variant, and the material passes through unchanged.
  maskedMaterial_.Reset(depth > 0 ? RGUIStencilMaterial::Add(material, StencilSettings::Masked(depth)) : nullptr);
  return depth > 0 ? maskedMaterial_.Get() : material;
}

// Only a material set on this graphic is asked for its texture, not the default one. White is the
// fallback, so the result is never null.
Texture* Graphic::MainTexture() const {
  Texture* texture = material_ ? material_->MainTexture() : nullptr;
  return texture ? texture : &Texture2D::White();
}

// Walks from the graphic up to the root and stops at the first refusal; filters after it are not
// asked.
bool Graphic::Raycast(Vector2 screenPoint, const Camera* camera) {
  if (!IsActiveAndEnabled() || !CanvasGroup::EffectOn(GetTransform()).blocksRaycasts) return false;
  bool isValid = true;
  for (const Transform* at = &GetTransform(); at && isValid; at = at->Parent()) {
    ForEachEnabled<ICanvasRaycastFilter>(at->GetObject(), [&](auto& filter) {
      isValid = isValid && filter.IsRaycastLocationValid(screenPoint, camera);
    });
    // What sorts by itself is not masked from above.
    const Canvas* canvas = at->GetObject().GetComponent<Canvas>();
    // Tested after this object's own filters have run, so a filter beside the overriding canvas
    // still counts while those on its parents do not.
    if (canvas && canvas->OverrideSorting()) break;
  }
  return isValid;
}

int Graphic::Depth() const { return GetCanvasRenderer().AbsoluteDepth(); }

void Graphic::SetMaskable(bool value) {
  if (std::exchange(maskable_, value) == value) return;
  SetMaterialDirty();
  RecalculateClipping();
}

// Moves the graphic's registration from its old rectangle mask to the one now above it. A graphic
// that is not maskable or not running finds none, which is how OnDisable unregisters.
void Graphic::RecalculateClipping() {
  RectMask2D* mask = maskable_ && enabledIndex_ >= 0 ? RectMask2D::Above(GetObject()) : nullptr;
  const Ref<RectMask2D> previous = std::exchange(rectMask_, mask);
  if (previous == rectMask_) return;
  if (previous) previous->RemoveClippable(this);
  if (mask) {
    mask->AddClippable(this);
  } else if (renderer_) {
    // With no mask left to call Cull, a culled graphic would stay hidden. The test of renderer_
    // keeps SetCulled from creating a renderer just for this.
    SetCulled(false);
  }
}

void Graphic::NotifyOwnMask() {
  Mask* mask = GetObject().GetComponent<Mask>();
  if (mask && mask->IsActiveAndEnabled()) mask->NotifyStencilStateChanged();
}

void Graphic::SetClipRect(const Rect& clipRect, bool valid) {
  if (valid) {
    GetCanvasRenderer().EnableRectClipping(clipRect);
  } else if (renderer_) {
    renderer_->DisableRectClipping();
  }
}

void Graphic::Cull(const Rect& clipRect, bool valid) {
  const Canvas* canvas = GetCanvas();
  const Transform* root = canvas ? &canvas->RootCanvas().GetTransform() : nullptr;
  // Both rectangles must be in root canvas space for the overlap test; Ordered() comes first
  // because the clip rectangle may have its corners swapped.
  SetCulled(!valid || !clipRect.Ordered().Overlaps(RectTransformUtility::RectIn(GetRectTransform(), root)));
}

void Graphic::SetCulled(bool culled) {
  if (GetCanvasRenderer().Cull() == culled) return;
  GetCanvasRenderer().SetCull(culled);
  // Rebuild returns early while culled and leaves the flags set, so the postponed work has to be
  // queued again once the graphic shows.
  if (!culled && (verticesDirty_ || materialDirty_)) QueueRebuild();
  onCullStateChanged.Invoke(culled);
}

void Graphic::SetIsForceRenderingOff(bool value) {
  isForceRenderingOff_ = value;
  ApplyRendererAlpha();
}

void Graphic::SetCanvasRendererAlpha(float alpha) {
  canvasRendererAlpha_ = alpha;
  ApplyRendererAlpha();
}

// The wanted alpha stays in canvasRendererAlpha_ while rendering is forced off, so switching it
// back on restores, say, 0.5 rather than 1.
void Graphic::ApplyRendererAlpha() {
  GetCanvasRenderer().SetAlpha(isForceRenderingOff_ ? 0 : canvasRendererAlpha_);
  if (proxy_) proxy_->GetCanvasRenderer().SetAlpha(GetCanvasRenderer().InheritedAlpha());
}

void Graphic::SetOverrideCanvas(bool use, int order) {
  useOverrideCanvas_ = use;
  overrideCanvasOrder_ = Math::ToInt<int16_t>(order);
}

SrpGraphic* Graphic::Proxy() const { return proxy_.Get(); }

void Graphic::SetUIData(UIData* data, int colorIndex) {
  uiData_ = data;
  colorIndex_ = Math::ToInt<int16_t>(colorIndex);
}

// The flag is set only once data is found, so a graphic without any tries again at its next
// enabling.
void Graphic::TryReadData() {
  if (hasReadData_ || !InterfaceStartup::IsAssetBundle()) return;
  UIData* data = uiData_ ? uiData_.Get() : GetObject().GetComponent<UIData>();
  if (!data) return;
  hasReadData_ = true;
  ReadData(*data);
}

// A negative index, the default, means that the colour is not taken from the data.
void Graphic::ReadData(UIData& data) {
  if (colorIndex_ >= 0) SetColor(data.GetColor(colorIndex_));
}

void Graphic::SetAllDirty(GraphicDirtyType type) {
  SetVerticesDirty();
  if (type == GraphicDirtyType::meshModifie) return;
  SetMaterialDirty();
  SetLayoutDirty();
}

void Graphic::SetLayoutDirty() {
  if (!IsActiveAndEnabled()) return;
  CanvasUpdateRegistry::OnLayoutDirty().Invoke(GetRectTransform());
  onDirtyLayout.Invoke();
}

void Graphic::SetVerticesDirty() {
  if (!IsActiveAndEnabled()) return;
  verticesDirty_ = true;
  QueueRebuild();
  onDirtyVertices.Invoke();
}

void Graphic::SetMaterialDirty() {
  if (!IsActiveAndEnabled()) return;
  materialDirty_ = true;
  QueueRebuild();
  onDirtyMaterial.Invoke();
}

// Several changes before a rebuild queue the graphic once: the first sets isQueued_, and later
// ones find it set.
void Graphic::QueueRebuild() {
  if (!std::exchange(isQueued_, true)) CanvasUpdateRegistry::Queue(*this);
}

// Flags are cleared before the work they stand for, so a change made during the build marks the
// graphic dirty again instead of being lost.
void Graphic::Rebuild() {
  if (!IsActiveAndEnabled() || GetCanvasRenderer().Cull()) return;
  if (std::exchange(verticesDirty_, false)) UpdateGeometry();
  if (std::exchange(materialDirty_, false)) UpdateMaterial();
}

void Graphic::UpdateGeometry() {
  // Mesh builds never nest, so one stream serves all graphics.
  static VertexWriter stream;
  stream.BeginWrite();
  const Vector2 size = GetRectTransform().Size();
  // A negative size writes no base mesh, but the modifiers below still run, on an empty stream.
  if (size.x >= 0 && size.y >= 0) OnPopulateMesh(stream);
  // As ForEachEnabled, but for modifiers that are asked while disabled.
  const SceneObject& object = GetObject();
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component* component = object.Components()[i];
    auto* modifier = dynamic_cast<IMeshModifier*>(component);
    if (modifier && (component->Enabled() || modifier->IsAskedWhileDisabled())) modifier->ModifyMesh(stream);
  }
  // A modifier may have disabled the graphic, and OnDisable has then already returned its mesh.
  // Going on would take another one from the pool for a graphic that is not running.
  if (!IsActiveAndEnabled()) return;

  if (!mesh_) mesh_ = &GetMeshPool().Get();
  mesh_->Clear();
  stream.Flush(*mesh_);
  (proxy_ ? proxy_->GetCanvasRenderer() : GetCanvasRenderer()).SetMesh(mesh_.Get());
}

void Graphic::UpdateMaterial() {
  CanvasRenderer& renderer = GetCanvasRenderer();
  renderer.SetMaterial(MaterialForRendering());
  renderer.SetTexture(MainTexture());
}

void Graphic::OnPopulateMesh(VertexWriter& stream) {
  WriteRawImageMesh(stream, GetPixelAdjustedRect(), ToColor32(color_));
}

GraphicMeshPool& Graphic::GetMeshPool() const { return MeshPool(); }

Rect Graphic::GetPixelAdjustedRect() const {
  return RectTransformUtility::PixelAdjustRect(GetRectTransform(), GetCanvas());
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point) const {
  return RectTransformUtility::PixelAdjustPoint(point, GetTransform(), GetCanvas());
}

void Graphic::OnEnable() {
  // Comes first because RecalculateClipping, GetCanvas and GetMaskedMaterial treat a negative
  // index as not running.
  enabledIndex_ = static_cast<int>(enabledGraphics.size());
  enabledGraphics.push_back(this);
  // The canvas may have changed unnoticed while the graphic was disabled.
  canvas_ = nullptr;
  GetRectTransform();
  GetCanvasRenderer();
  TryReadData();
  if (useOverrideCanvas_) {
    proxy_ = SrpGraphic::Take(*this, overrideCanvasOrder_);
    ApplyRendererAlpha();
  }
  RecalculateClipping();
  NotifyOwnMask();
  SetAllDirty();
}

void Graphic::OnDisable() {
  // Removes in constant time by moving the last entry into the gap: with A, B, C and A leaving, C
  // gets index 0 and the list becomes C, B. If the graphic is itself the last, its index is first
  // rewritten unchanged and then set to -1, so the order of these lines matters.
  Graphic* last = enabledGraphics.back();
  last->enabledIndex_ = enabledIndex_;
  enabledGraphics[std::exchange(enabledIndex_, -1)] = last;
  enabledGraphics.pop_back();

  if (SrpGraphic* proxy = std::exchange(proxy_, nullptr).Get()) proxy->Release();
  if (renderer_) renderer_->Clear();
  maskedMaterial_.Reset();
  // Must follow the reset of the index to -1, or the graphic would find its mask again and stay
  // registered with it.
  RecalculateClipping();
  NotifyOwnMask();
  GetMeshPool().Release(std::exchange(mesh_, nullptr).Get());
  // SetLayoutDirty ignores a graphic that is not active and enabled, so the layout is told
  // directly that this one is gone.
  if (RectTransform* rect = GetObject().GetRectTransform()) CanvasUpdateRegistry::OnLayoutDirty().Invoke(*rect);
}

void Graphic::OnParentChanged() {
  canvas_ = nullptr;
  RecalculateClipping();
  SetAllDirty();
}

// Clipping and stencil depth both depend on what lies above, so the mask is looked up again and
// the material rebuilt, not just the cached canvas dropped.
void Graphic::OnCanvasHierarchyChanged() {
  canvas_ = nullptr;
  RecalculateClipping();
  SetAllDirty();
}

// The material does not depend on the size, so it is left alone.
void Graphic::OnRectSizeChanged() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Graphic::Describe(Fields& f) {
  f.Field("color", color_);
  f.Field("material", material_);
  f.Field("raycastTarget", raycastTarget_);
  f.Field("maskable", maskable_);
  f.Field("useOverrideCanvas", useOverrideCanvas_);
  f.Field("overrideCanvasOrder", overrideCanvasOrder_);
  f.Field("uiData", uiData_);
  f.Field("colorIndex", colorIndex_);
}

// Marks the vertices only, so a mesh effect's change does not rebuild the material or disturb the
// layout.
void BaseMeshEffect::SetGraphicDirty() {
  if (Graphic* graphic = GetGraphic()) graphic->SetAllDirty(GraphicDirtyType::meshModifie);
}

void BaseMaterialEffect::SetGraphicDirty() {
  if (Graphic* graphic = GetGraphic()) graphic->SetMaterialDirty();
}

}  // namespace Engine
