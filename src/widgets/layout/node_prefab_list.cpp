/*
 * Puts a node and the rectangles below it back to the state of a prefab: active flag, anchored
 * position, scale, rotation, text and font size. ResetNode handles the root, then pairs the
 * rectangles of both hierarchies by index. Prefab values and rectangle lists are cached by
 * instance id on first use, so later changes to a prefab go unnoticed until OnGameStop clears both
 * caches.
 */
#include "widgets/layout/node_prefab_list.h"

#include "foundation/containers/object_pool.h"
#include "platform/assets/fields/fields.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/text.h"

namespace Engine {
namespace {

// Prefab and node must both be listed by this same walk, since ResetNode matches them by position
// alone.
void ListRects(const SceneObject& root, std::vector<Ref<RectTransform>>& rects) {
  root.VisitInChildren(RectTransform::kType, true,
                       [&](Component& rect) { rects.emplace_back(static_cast<RectTransform*>(&rect)); });
}

}  // namespace

void NodePrefabElement::Describe(Fields& f) { f.Field("prefab", prefab); }

void NodePrefabList::RegisterEnableCallback(std::function<void()> enableCallback,
                                            std::function<void()> disableCallback) {
  // There is one pair of callbacks, so registering again replaces the earlier pair.
  onEnableCallback_ = std::move(enableCallback);
  onDisableCallback_ = std::move(disableCallback);
}

void NodePrefabList::OnGameStop() {
  NodePrefabAttrCacheDic.clear();
  NodeRectListCacheDic.clear();
}

void NodePrefabList::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("nodeList", nodeList);
  f.Field("nodeRoot", nodeRoot);
}

void NodePrefabList::ResetNode(SceneObject* node, SceneObject* prefab) {
  if (!node || !prefab) return;
  ResetGo(*node, *prefab);
  const std::vector<Ref<RectTransform>>& prefabRects = RectsOf(*prefab);
  auto nodeRects = Quorvel::ListPool<Ref<RectTransform>>::Get();
  ListRects(*node, *nodeRects);
  // If the hierarchies differ in length, the extra rectangles stay as they are. One inserted in
  // the middle shifts every later pair.
  const size_t count = std::min(prefabRects.size(), nodeRects->size());
  for (size_t i = 0; i < count; ++i) {
    // Either reference may be empty, the cached one included, so both are tested before use.
    if (prefabRects[i] && (*nodeRects)[i]) ResetGo((*nodeRects)[i]->GetObject(), prefabRects[i]->GetObject());
  }
}

const std::vector<Ref<RectTransform>>& NodePrefabList::RectsOf(SceneObject& prefab) {
  // try_emplace reports whether the entry is new, so the hierarchy is walked only on the first
  // request for this prefab.
  auto [found, fresh] = NodeRectListCacheDic.try_emplace(prefab.InstanceId());
  if (fresh) ListRects(prefab, found->second);
  return found->second;
}

void NodePrefabList::ResetGo(SceneObject& go, SceneObject& prefab) {
  auto [found, fresh] = NodePrefabAttrCacheDic.try_emplace(prefab.InstanceId());
  NodePrefabAttrCacheStruct& attr = found->second;
  // Takes the snapshot once per prefab object. Values that it has no component for keep the
  // struct's initial ones.
  if (fresh) {
    const Transform& transform = prefab.GetTransform();
    attr.activeSelf = prefab.ActiveSelf();
    if (const auto* rect = Cast<RectTransform>(&transform)) attr.anchoredPosition = rect->AnchoredPosition();
    attr.localScale = transform.LocalScale();
    attr.localRotation = transform.LocalRotation();
    if (const auto* text = prefab.GetComponent<Text>()) {
      attr.text = text->GetText();
      attr.fontSize = text->FontSize();
    }
  }

  go.SetActive(attr.activeSelf);
  Transform& transform = go.GetTransform();
  if (auto* rect = Cast<RectTransform>(&transform)) rect->SetAnchoredPosition(attr.anchoredPosition);
  transform.SetLocalScale(attr.localScale);
  transform.SetLocalRotation(attr.localRotation);
  // The node's own components decide what is written, so a node without a Text skips this part
  // even if the prefab has one.
  if (auto* text = go.GetComponent<Text>()) {
    text->SetFontSize(attr.fontSize);
    text->SetText(attr.text);
  }
}

}  // namespace Engine
