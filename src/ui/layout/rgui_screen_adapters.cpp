/*
 * Fits interface nodes to the screen in three ways: choosing whether a canvas scaler follows width
 * or height, scaling a picture over its node, and keeping a node within the safe area. The first
 * two resolve their linked components when the node is linked, and drop them on release. The safe
 * area adapter holds nothing itself; its reference resolution and screen state live in
 * SafeAreaLayout and are shared by all adapters, so the order in which they wake decides who
 * supplies them.
 */
#include "ui/layout/rgui_screen_adapters.h"

#include "entity/components/canvas_components.h"
#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_node_tree.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/screen.h"
#include "ui/graphics/images/rgui_raw_image.h"
#include "widgets/layout/safe_area_layout.h"
#include "widgets/layout/screen_fit.h"

namespace Quorvel {
namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

Vector2 ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

// Position and size delta are carried over unchanged, so moving the anchors can change the rect's
// real size. Stretched from (0, 0) to (1, 1), a delta of (0, 0) matches the parent, while (-20, 0)
// is 20 units narrower.
void SetAnchors(RectTransform& rect, Vector2 min, Vector2 max, Vector2 pivot) {
  rect.SetLayout({min, max, rect.AnchoredPosition(), rect.SizeDelta(), pivot});
}

}  // namespace

void RGUIResolutionAdapter::Release() {
  item_ = {};
  scaler_ = nullptr;
}

void RGUIResolutionAdapter::OnLinkInNodeTree() {
  scaler_ = Linked<RGUICanvasScaler>(item_.canvasScaler, ComType::CanvasScaler);
}

void RGUIResolutionAdapter::AdaptResolution() {
  // When the link gave no scaler, the one on this node is used and remembered for later calls.
  // With neither, nothing is changed.
  if (!scaler_) scaler_ = GetCom<RGUICanvasScaler>(ComType::CanvasScaler);
  if (!scaler_) return;
  const Vector2 reference = scaler_->referenceResolution;
  scaler_->matchWidthOrHeight = MatchWidthOrHeightFor(ScreenSize(), reference);
}

void ResolutionImageAdapterItem::Describe(RecordFields& f) {
  f.Link("rawImage", rawImage);
  f.Field("isLimitScale", isLimitScale);
}

void RGUIResolutionImageAdapter::Release() {
  item_ = {};
  rawImage_ = nullptr;
}

void RGUIResolutionImageAdapter::OnLinkInNodeTree() {
  rawImage_ = Linked<RGUIRawImage>(item_.rawImage, ComType::RawImage);
}

// Both rects are prepared before the fit, since AdaptResolution compares their sizes: the picture
// is centred at its native size and this node is stretched over its parent.
void RGUIResolutionImageAdapter::OnAwakeInNodeTree() {
  if (rawImage_ && rawImage_->node->rectTransform) {
    SetAnchors(*rawImage_->node->rectTransform, kCentre, kCentre, kCentre);
    rawImage_->SetNativeSize();
  }
  if (node->rectTransform) SetAnchors(*node->rectTransform, {0, 0}, {1, 1}, kCentre);
  AdaptResolution();
}

void RGUIResolutionImageAdapter::AdaptResolution() {
  RectTransform* picture = rawImage_ ? rawImage_->node->rectTransform.Get() : nullptr;
  if (!picture || !node->rectTransform) return;
  // The texture may have been replaced since the last call, so the native size is taken again
  // before comparing. Without a texture the current size stands.
  if (rawImage_->GetTexture()) rawImage_->SetNativeSize();
  const std::optional<float> cover = CoverScale(node->rectTransform->Size(), picture->Size(), item_.isLimitScale);
  // No result leaves the picture at the scale it has.
  if (!cover) return;
  const float scale = *cover;
  // Compared first, so a call that changes nothing does not touch the transform. Only x and y are
  // compared, though z is written too.
  if (picture->LocalScale().XY() != Vector2{scale, scale}) picture->SetLocalScale({scale, scale, scale});
}

// Calling this again for the same object returns the adapter it already has. The result is null if
// no node could be found or made.
RGUISafeAreaAdpater* RGUISafeAreaAdpater::Bind(SceneObject& go) {
  RGUINode* owner = RGUINodeTree::GetNodeInGo(&go);
  if (!owner) owner = RGUINodeTree::CreateNodes(&go);
  return owner ? owner->GetOrAddCom<RGUISafeAreaAdpater>(ComType::SafeAreaAdpater) : nullptr;
}

void RGUISafeAreaAdpater::ForgetScreen() { SafeAreaLayout::ForgetScreen(); }

void RGUISafeAreaAdpater::OnAwakeInNodeTree() {
  if (!node->rectTransform) return;
  SetAnchors(*node->rectTransform, {0, 0}, {1, 1}, node->rectTransform->Pivot());
  // The reference is shared, so an adapter supplies it only while it is still unset, from a scaler
  // found among the parent nodes. This has to come before AdjustLayout, which works from that
  // state.
  if (Near(SafeAreaLayout::ReferenceResolution(), {})) {
    const auto* scaler = Cast<RGUICanvasScaler>(node->GetComInParentNodes(ComType::CanvasScaler, true, false));
    if (scaler) SafeAreaLayout::TakeReferenceResolution(scaler->referenceResolution);
  }
  AdjustLayout();
}

// Before the device is initialized an enable does nothing; the layout made on waking stands until
// then.
void RGUISafeAreaAdpater::OnEnableInNodeTree() {
  if (SafeAreaLayout::IsDeviceInitialized()) AdjustSafeArea();
}

// Lays out again only when the safe area differs from the one already applied, so repeated enables
// cost little.
void RGUISafeAreaAdpater::AdjustSafeArea() {
  const RectTransform* rect = node->rectTransform.Get();
  if (rect && SafeAreaLayout::CheckSafeAreaChange(*rect, SafeAreaLayout::TryGetSafeAreaInfo())) AdjustLayout();
}

void RGUISafeAreaAdpater::AdjustLayout() {
  if (!node->rectTransform) return;
  // A result means the reference resolution had to be widened, and it is passed on to the scaler
  // so that the canvas follows. Without one the scaler is left alone.
  const std::optional<Vector2> widened = SafeAreaLayout::AdjustLayout(*node->rectTransform);
  if (!widened) return;
  if (auto* scaler = node->parent->GetCom<RGUICanvasScaler>(ComType::CanvasScaler)) {
    scaler->referenceResolution = *widened;
  }
}

void RGUIResolutionAdapter::GetInspectorInfo(InspectorRows& rows) const { rows.Object("scaler", scaler_.Get()); }

void RGUIResolutionImageAdapter::GetInspectorInfo(InspectorRows& rows) const {
  rows.Object("rawimage", rawImage_.Get());
  rows.Toggle("limit_scale", item_.isLimitScale);
}

}  // namespace Quorvel
