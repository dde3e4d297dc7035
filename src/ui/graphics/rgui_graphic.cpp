/*
 * Turns changes to a graphic into mesh, material, texture and hit-list updates. Setters raise
 * dirty flags; OnRender first folds the node's change flags into them, then, unless the graphic is
 * hidden, rebuilds what is dirty, and last sets the cull. A mesh that a rectangle mask clips away
 * is put off with its material until ShowIfClipAllows or a later render pass builds it. Meshes are
 * either the graphic's own or shared by content, and both kinds go back to the mesh pool. A proxy
 * is taken on enable and returned on disable.
 */
#include "ui/graphics/rgui_graphic.h"

#include <cmath>

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "pools/materials/material_datas.h"
#include "ui/graphics/images/rgui_srp_graphic.h"
#include "ui/graphics/rgui_graphic_raycaster.h"
#include "ui/graphics/rgui_masks.h"
#include "widgets/graphics/graphic.h"
#include "widgets/masks/stencil_material.h"

namespace Quorvel {
namespace {

/// Whether a transform only moves what lies below it.
bool IsPlainOffset(const Transform& transform) {
  return transform.LocalRotation() == Quaternion{} && transform.LocalScale() == Vector3::One();
}

}  // namespace

void GraphicItem::DescribeColorAndMaterial(RecordFields& f) {
  f.ColorId("color", color);
  f.MaterialId<int16_t>("material", materialId);
}

void GraphicItem::DescribeSwitches(RecordFields& f) {
  f.Field("maskable", maskable);
  f.Field("maskStencilable", maskStencilable);
  f.Field("raycastTarget", raycastTarget);
}

void GraphicItem::DescribeOverrideCanvasOrder(RecordFields& f) {
  if (useOverrideCanvas) f.Field("overrideCanvasOrder", overrideCanvasOrder);
}

void GraphicItem::ApplyTo(Graphic& graphic, ClassicNode& classicNode) const {
  graphic.SetColor(color);
  if (materialId > 0) graphic.SetMaterial(Cast<Material>(classicNode.FindMaterial(materialId)));
  graphic.SetMaskable(maskable || maskStencilable);
  graphic.SetRaycastTarget(raycastTarget);
  graphic.SetOverrideCanvas(useOverrideCanvas, overrideCanvasOrder);
}

void RGUIGraphic::OverrideCanvasRows(InspectorRows& rows) const {
  rows.Float("canvasRendererAlpha", canvasRendererAlpha);
  rows.Toggle("useOverrideCanvas", useOverrideCanvas);
  rows.Int("overrideCanvasOrder", overrideCanvasOrder);
  const RGUISrpGraphic* proxy = Proxy();
  rows.Object("SrpGraphic", proxy ? proxy->GetGameObject() : nullptr);
}

void RGUIGraphic::SetColor(Color value) {
  // Compared with the last colour accepted, so a slow fade is not lost: steps too small to count
  // add up until one passes.
  if (Near(color, value)) return;
  color = value;
  SetVertexDirty();
}

void RGUIGraphic::SetRaycastTarget(bool value) {
  if (std::exchange(raycastTarget, value) != value) isRaycastDirty = true;
}

Material* RGUIGraphic::GetMaterial() const { return material ? material.Get() : &RGUICore::DefaultMaterial(); }

Material* RGUIGraphic::GetPictureMaterial() const {
  if (!material && Near(color, Color::White()) && !GetCom(ComType::Mask)) return &RGUICore::DefaultWhiteMaterial();
  // Named with its class to skip virtual dispatch: an override of GetMaterial that calls this
  // method would otherwise recurse without end.
  return RGUIGraphic::GetMaterial();
}

Material* RGUIGraphic::MaterialForRendering() const {
  Material* variant = maskMaterial_.Get();
  return variant ? variant : GetMaterial();
}

void RGUIGraphic::SetMaterial(Material* value) {
  // Recorded once, so a second SetMaterial does not replace it with the first one's material. A
  // default in use is recorded too, and after a revert `material` holds it explicitly.
  if (!originalMateril) originalMateril = GetMaterial();
  material = value;
  SetMaterialDirty();
}

void RGUIGraphic::RevertMaterial() {
  material = originalMateril;
  SetMaterialDirty();
}

Texture* RGUIGraphic::GetMainTexture() const { return texture ? texture.Get() : &RGUICore::DefaultWhiteTexture(); }

Mesh* RGUIGraphic::GetMesh() const { return graphicMesh ? &graphicMesh->GetMesh() : nullptr; }

RGUISrpGraphic* RGUIGraphic::Proxy() const { return srpGraphic_.Get(); }

void RGUIGraphic::SetIsForceRenderingOff(bool value, ForceRenderingOffType type) {
  // The toggle below relies on this check, since repeating a value would flip the bit back. With
  // bits 0 and 1 set the flag is 3; clearing bit 0 leaves 2, so the graphic stays hidden.
  if (GetIsForceRenderingOff(type) == value) return;
  forceRenderingOffFlag_ ^= BitOf(type);
  RGUINodeTree::SetDirty(node);
  UpdateRendererCull(IsHidden() || !graphicMesh || graphicMesh->IsEmpty());
  if (srpGraphic_) UpdateCanvasRendereAlpha();
}

void RGUIGraphic::UpdateCanvasRendereAlpha() {
  const float alpha = forceRenderingOffFlag_ != 0 ? 0 : canvasRendererAlpha;
  if (node && node->canvasRenderer) node->canvasRenderer->SetAlpha(alpha);
  if (srpGraphic_) srpGraphic_->SetRendereAlpha(alpha);
}

void RGUIGraphic::SetVertexDirty() {
  isVertexDirty = true;
  RGUINodeTree::SetDirty(node);
}

void RGUIGraphic::SetMaterialDirty() {
  isMaterailDirty = true;
  RGUINodeTree::SetDirty(node);
}

void RGUIGraphic::SetLayoutDirty() { RGUINodeTree::OnLayoutChange(node); }

Rect RGUIGraphic::GetPixelAdjustedRect() const {
  return RectTransformUtility::PixelAdjustRect(*node->rectTransform, node->canvas.Get());
}

Vector2 RGUIGraphic::GetPixelAdjustPoint(Vector2 point) const {
  return RectTransformUtility::PixelAdjustPoint(point, *node->transform, node->canvas.Get());
}

Mesh& RGUIGraphic::TryCreateGraphicMesh() {
  // Other graphics may draw with a shared mesh, so it is given back and not cleared here; a mesh
  // of its own is emptied and used again.
  if (graphicMesh && graphicMesh->IsSharedMesh()) TryReleaseGraphicMesh();
  if (graphicMesh) {
    graphicMesh->ClearMeshData();
  } else {
    graphicMesh = &RGUIGraphicMeshPool::CreateGraphicMesh();
  }
  return graphicMesh->GetMesh();
}

RGUIGraphic::SharedMesh RGUIGraphic::TryTakeSharedMesh(RGUIGraphicMeshIdentifier& identifier) {
  using Pool = RGUIGraphicMeshPool;
  // A refusal leaves `graphicMesh` as it was, but the identifier still goes back to the pool: the
  // caller must not use it afterwards, whatever the result.
  if (!Pool::isUseSharedMesh || !node->comBlock->TryGenerateModifyMeshIdentifier(identifier)) {
    Pool::ReleaseMeshIdentifier(identifier);
    return SharedMesh::Refused;
  }

  // A mesh that already matches keeps its one reference. Otherwise the old reference is dropped
  // before the lookup, which takes one on the mesh it finds.
  const bool isKept = graphicMesh && graphicMesh->CheckIdentifier(identifier);
  if (!isKept) {
    TryReleaseGraphicMesh();
    graphicMesh = Pool::TryGetSharedMesh(identifier);
  }
  if (!graphicMesh) {
    // The new mesh keeps the identifier as its key, so this path alone does not release it.
    graphicMesh = &Pool::CreateSharedMesh(identifier);
    return SharedMesh::Created;
  }
  Pool::ReleaseMeshIdentifier(identifier);
  Pool::OnDebugUseSharedSucc();
  return isKept ? SharedMesh::Kept : SharedMesh::Found;
}

void RGUIGraphic::TryReleaseGraphicMesh() {
  RGUIGraphicMeshPool::ReleaseMesh(std::exchange(graphicMesh, nullptr).Get());
}

void RGUIGraphic::UpdateMaskMaterial() {
  if (!maskStencilable) return;
  const int depth = node->GetStencilDepth();
  if (auto* mask = GetCom<RGUIMask>(ComType::Mask)) {
    maskMaterial_.Reset(mask->UpdateMask(GetMaterial(), depth));
  } else {
    maskMaterial_.Reset(depth > 0 ? RGUIStencilMaterial::Add(GetMaterial(), StencilSettings::Masked(depth)) : nullptr);
  }
}

void RGUIGraphic::OnRender() {
  // Runs before the early return, so changes noted on the node survive in this graphic's own flags
  // while it has no canvas or is hidden.
  UpdateDirtyFlag();
  CanvasRenderer* renderer = node->canvasRenderer.Get();
  if (!renderer || !node->canvas) return;
  const bool isCull = IsHidden();
  if (!isCull) RebuildDirty(*renderer);
  UpdateRendererCull(isCull);
}

bool RGUIGraphic::IsHidden() const {
  return !IsActiveAndEnabled() || node->HasFlag(RGUINodeFlag::RectMask2DCull) || forceRenderingOffFlag_ != 0;
}

void RGUIGraphic::UpdateDirtyFlag() {
  if (node->HasFlag(RGUINodeFlag::RectTransformDimensionsChange)) isVertexDirty = true;
  if (node->HasFlag(RGUINodeFlag::ParentTransformPathChange) && maskStencilable) isMaterailDirty = true;
  if (node->HasFlag(RGUINodeFlag::CanvasNodeChange)) isRaycastDirty = true;
}

void RGUIGraphic::RebuildDirty(CanvasRenderer& renderer) {
  // What waits for the clip draws nothing meanwhile, so its material waits with its mesh.
  if (!isVertexDirty || !WaitsForClip()) {
    if (isVertexDirty) RebuildMesh(renderer);
    if (isMaterailDirty) RebuildMaterial(renderer);
  }
  // Done even while the mesh waits for the clip. The old raycaster goes first, because the node
  // may now lie under another canvas or no longer be a target.
  if (std::exchange(isRaycastDirty, false)) {
    TryRemoveRaycaster();
    TryAddRaycaster();
  }
}

void RGUIGraphic::RebuildMaterial(CanvasRenderer& renderer) {
  isMaterailDirty = false;
  // Has to precede MaterialForRendering, which returns the stencil variant set here.
  UpdateMaterial();
  renderer.SetMaterialCount(1);
  renderer.SetMaterial(MaterialForRendering());
  renderer.SetTexture(GetMainTexture());
  if (RGUISrpGraphic* proxy = srpGraphic_.Get()) {
    proxy->SetRenderMaterial(MaterialForRendering(), 0);
    proxy->SetRenderTexture(GetMainTexture());
  }
}

void RGUIGraphic::RebuildMesh(CanvasRenderer& renderer) {
  RGUISrpGraphic* proxy = srpGraphic_.Get();
  isVertexDirty = false;
  if (!UpdateMesh()) TryReleaseGraphicMesh();
  // With a proxy the canvas renderer gets no mesh, or the graphic would be drawn twice.
  renderer.SetMesh(proxy ? nullptr : GetMesh());
  if (proxy) proxy->SetRenderMesh(GetMesh());
}

RGUIRectMask2D* RGUIGraphic::MaskThatHides() const {
  if (!maskable || !MeshStaysInRect() || !node->rectTransform || !node->canvas ||
      !node->HasFlag(RGUINodeFlag::UseRectMas2DClipRect) || !node->HasFlag(RGUINodeFlag::RectMas2DVaildRect)) {
    return nullptr;
  }
  RGUIRectMask2D* mask = nullptr;
  for (const RGUINode* at = node->parent; at && !mask; at = at->parent)
    mask = at->GetCom<RGUIRectMask2D>(ComType::RectMask2D);
  // Only the nearest mask above counts. If it is disabled the search does not go on to farther
  // ones, and the mesh is not put off.
  if (!mask || !mask->IsActiveAndEnabled()) return nullptr;

  // The box around the node's rectangle in root-canvas space. A node that is neither turned nor scaled on the way
  // down from the mask, as the rows of a list and what they hold, lies in the mask's space at the sum of the local
  // positions, and the mask's own map to the canvas, when upright, takes it the rest of the way.
  const RectTransform& rect = *node->rectTransform;
  Canvas& root = node->canvas->RootCanvas();
  const Rect local = rect.GetRect();
  const Transform* maskSpace = mask->node->transform.Get();
  const Transform* at = &rect;
  Vector2 offset{};
  // Stops at the mask, at a turned or scaled transform, or past the root. Only when it reaches the
  // mask can `offset` be used; otherwise the matrices below start afresh from the rectangle.
  for (; at && at != maskSpace && IsPlainOffset(*at); at = at->Parent()) offset += at->LocalPosition().XY();
  Vector2 centre;
  Vector2 half;
  if (const RGUIRectMask2D::UprightMap* map = at && at == maskSpace ? mask->OwnToRootCanvas(root) : nullptr) {
    // With a local centre of (0, 0), a size of 100 by 40, an offset of (30, -200) and a map scale
    // of 2, the centre is (60, -400) plus the map's offset, and the half size is (100, 40).
    centre = Scale(local.Center() + offset, map->scale) + map->offset;
    half = Abs(Scale(local.Size() / 2, map->scale));
  } else {
    // Otherwise with the mask's copy of the canvas's matrix: the rectangle's centre goes through both matrices at
    // once, and its half sides through their upright parts.
    const Matrix4x4& toCanvas = mask->ToRootCanvas(root);
    const Matrix4x4& toWorld = rect.LocalToWorld();
    const auto inCanvas = [&](Vector4 v) {
      const Vector4* c = toCanvas.columns;
      return c[0].XY() * v.x + c[1].XY() * v.y + c[2].XY() * v.z + c[3].XY() * v.w;
    };
    centre = inCanvas(ToVector4(toWorld.MultiplyPointAffine(ToVector3(local.Center())), 1));
    const Vector2 right = inCanvas(toWorld.columns[0]) * (local.width / 2);
    const Vector2 up = inCanvas(toWorld.columns[1]) * (local.height / 2);
    // Adding the absolute parts boxes a turned rectangle: a square of side 100 turned by 45
    // degrees has half sides of about (35, 35) and (-35, 35), so the box's half size is about 71
    // both ways.
    half = {std::abs(right.x) + std::abs(up.x), std::abs(right.y) + std::abs(up.y)};
  }
  // Three half sizes reach one full size past each edge, the margin that MeshStaysInRect promises:
  // with a centre of 0 and a half size of 50, from -150 to 150 for a rectangle from -50 to 50.
  const Rect near = Rect::MinMax(centre - 3 * half, centre + 3 * half);
  return node->clipRect.Ordered().Overlaps(near) ? nullptr : mask;
}

bool RGUIGraphic::WaitsForClip() {
  RGUIRectMask2D* mask = MaskThatHides();
  if (mask && waitingFor_ != mask) mask->KeepWaiting(*this);
  waitingFor_ = mask;
  return mask != nullptr;
}

void RGUIGraphic::ShowIfClipAllows(const RGUIRectMask2D& mask) {
  // A mask may still call a graphic that has since been built, destroyed or passed to another
  // mask; such calls are ignored.
  if (waitingFor_ != &mask) return;
  // Cleared before WaitsForClip, which would otherwise see the same mask and not register again.
  // That call stands last in the condition below because it registers the graphic as a side
  // effect.
  waitingFor_ = nullptr;
  CanvasRenderer* renderer = node->canvasRenderer.Get();
  if (!renderer || !node->canvas || IsHidden() || !isVertexDirty || WaitsForClip()) return;
  RebuildMesh(*renderer);
  if (isMaterailDirty) RebuildMaterial(*renderer);
}

void RGUIGraphic::StopWaitingForClip() {
  if (std::exchange(waitingFor_, nullptr) && !node->IsInValid()) RGUINodeTree::SetDirty(node);
}

void RGUIGraphic::UpdateRendererCull(bool isCull) {
  if (srpGraphic_) srpGraphic_->SetRendererCull(isCull);
  if (node && node->canvasRenderer) node->canvasRenderer->SetCull(isCull);
}

void RGUIGraphic::TryAddRaycaster() {
  if (!raycastTarget || !node->canvasNode) return;
  graphicRaycaster_ = node->canvasNode->GetCom<RGUIGraphicRaycaster>(ComType::GraphicRaycaster);
  if (graphicRaycaster_) graphicRaycaster_->AddRaycastNode(*this);
}

void RGUIGraphic::TryRemoveRaycaster() {
  if (auto* raycaster = std::exchange(graphicRaycaster_, nullptr).Get()) raycaster->RemoveRaycastNoede(*this);
}

void RGUIGraphic::TakeProxy() {
  srpGraphic_ = RGUISrpGraphics::CreateGraphic();
  RGUISrpGraphic* proxy = srpGraphic_.Get();
  if (!proxy) return;
  // A clean graphic will not rebuild by itself, so the new proxy is given the present mesh,
  // material, texture, cull and alpha at once.
  proxy->SetSourceGraphic(this);
  proxy->SetRenderMesh(GetMesh());
  proxy->SetRenderMaterial(MaterialForRendering(), 0);
  proxy->SetRenderTexture(GetMainTexture());
  proxy->SetRendererCull(node->canvasRenderer->Cull());
  UpdateCanvasRendereAlpha();
  if (const Canvas* canvas = RGUISrpGraphics::GetOverrideCanvas(overrideCanvasOrder)) {
    proxy->node->SetTransformParent(&canvas->GetTransform(), false);
  }
}

void RGUIGraphic::ReleaseProxy() {
  if (RGUISrpGraphic* proxy = std::exchange(srpGraphic_, nullptr).Get()) RGUISrpGraphics::ReleaseGraphic(*proxy);
}

void RGUIGraphic::OnAwakeInNodeTree() {
  if (materialId > 0) material = MaterialDatas::GetSharedMaterial(materialId);
}

void RGUIGraphic::OnEnableInNodeTree() {
  if (useOverrideCanvas && !srpGraphic_ && node->canvasRenderer) TakeProxy();
}

void RGUIGraphic::OnDisableInNodeTree() { ReleaseProxy(); }

void RGUIGraphic::OnDestroyInNodeTree() { LetGo(); }

void RGUIGraphic::LetGo() {
  // Both OnDestroyInNodeTree and Release come here, so every step has to bear being repeated: the
  // references are emptied as they are given back.
  waitingFor_ = nullptr;
  ReleaseProxy();
  TryRemoveRaycaster();
  TryReleaseGraphicMesh();
  maskMaterial_.Reset();
}

void RGUIGraphic::Release() {
  LetGo();
  static_cast<GraphicSettings&>(*this) = kUnread;
  isVertexDirty = isMaterailDirty = isRaycastDirty = true;
  originalMateril = material = nullptr;
  texture = nullptr;
  forceRenderingOffFlag_ = 0;
  canvasRendererAlpha = 1;
}

}  // namespace Quorvel
