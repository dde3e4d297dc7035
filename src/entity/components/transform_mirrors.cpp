#include "entity/components/transform_mirrors.h"

#include <utility>

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_entity.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_node_tree_batcher.h"

namespace Quorvel {

void TransformItem::Describe(RecordFields& f) {
  f.VectorId("position", position);
  f.VectorId("rotation", rotation);
  f.VectorId("scale", scale);
}

void TransformItem::ApplyTo(Transform& transform) const {
  transform.SetLocalPosition(position);
  transform.SetLocalRotation(rotation);
  transform.SetLocalScale(scale);
}

void TransformItem::ToClassic(ClassicNode& node) const { ApplyTo(node.GetObject().GetTransform()); }

void RectTransformItem::Describe(RecordFields& f) {
  f.Field("anchoredPosition", layout.anchoredPosition);
  f.Field("z", anchoredPositionZ);
  f.VectorId("rotation", rotation);
  f.VectorId("scale", scale);
  f.VectorId("anchorMin", layout.anchorMin);
  f.VectorId("anchorMax", layout.anchorMax);
  f.VectorId("sizeDelta", layout.sizeDelta);
  f.VectorId("pivot", layout.pivot);
}

namespace {

/// Gives a rectangle the record, its layout by `takeLayout`: set, or taken for a move to work out.
template <void (RectTransform::*takeLayout)(const RectTransform::Layout&)>
void Give(const RectTransformItem& item, RectTransform& transform) {
  transform.SetLocalRotation(item.rotation);
  transform.SetLocalScale(item.scale);
  (transform.*takeLayout)(item.layout);
  if (transform.LocalPosition().z != item.anchoredPositionZ) {
    const Vector2 position = item.layout.anchoredPosition;
    transform.SetAnchoredPosition3D({position.x, position.y, item.anchoredPositionZ});
  }
}

}  // namespace

void RectTransformItem::ApplyTo(RectTransform& transform) const { Give<&RectTransform::SetLayout>(*this, transform); }

void RectTransformItem::TakeInto(RectTransform& transform) const { Give<&RectTransform::TakeLayout>(*this, transform); }

void RectTransformItem::ToClassic(ClassicNode& node) const { ApplyTo(*node.GetObject().GetRectTransform()); }

void RGUITransform::NoneReadInPool() {
  if (!RGUINodeTree::donotResetEngineComponent) TransformItem().ApplyTo(*node->transform);
}

void RGUITransform::ReadInPool(int index) { Record<TransformItem>(index).ApplyTo(*node->transform); }

void RGUIRectTransform::NoneReadInPool() {
  // Added to a live node, the rectangle has just taken the place of a plain transform.
  if (!node->rectTransform) node->FindEngineComponents();
  if (!RGUINodeTree::donotResetEngineComponent) RectTransformItem().ApplyTo(*node->rectTransform);
}

void RGUIRectTransform::ReadInPool(int index) {
  // The object took this record as it was made, and if no transform has changed since, reading it again would change
  // nothing: a large build spares itself a second visit to every rectangle.
  const bool taken = std::exchange(node->entity->rectRecordTaken, false);
  if (taken && node->awakeBathcher && node->awakeBathcher->IsUntouchedSinceMade()) return;
  Record<RectTransformItem>(index).ApplyTo(*node->rectTransform);
}

void RGUITransform::GetInspectorInfo(InspectorRows& rows) const {
  rows.Object("transform", node ? Cast<Transform>(GetComponent()) : nullptr);
}

void RGUIRectTransform::GetInspectorInfo(InspectorRows& rows) const {
  rows.Object("rectTransform", node ? Cast<RectTransform>(GetComponent()) : nullptr);
}

}  // namespace Quorvel
