/*
 * Connects the endless list to scene objects. OnCreate finds the scroll rect, takes the child
 * length from the template, supplies whatever content, root or layout group is absent, and passes
 * them to SetUpLoop. That in turn calls CreateChild for each copy, and later turns of the row call
 * MarkLayoutChanged.
 */
#include "widgets/scrolling/loop_scroll_view.h"

#include "platform/assets/fields/fields.h"
#include "platform/assets/object_template.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "widgets/layout/classic_layout.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Engine {
namespace {

RectTransform& NewRect(std::string_view name, RectTransform* parent) {
  SceneObject& object = *New<SceneObject>(name, RectTransform::kType);
  object.GetTransform().SetParent(parent, false);
  return *object.GetRectTransform();
}

}  // namespace

// The child size is not among the fields, as OnCreate reads it from the template.
void LoopScrollView::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("isVertical", isVertical);
  f.Field("isPage", isPage);
  f.Field("snapTweenTime", snapTweenTime);
  f.Field("startSnapSpeed", startSnapSpeed);
  f.Field("childItemPrefab", childItemPrefab);
  f.Field("loopRoot", loopRoot);
}

// Works from the outside in, as each rectangle is the parent of the next. Without a template
// prefabSize keeps its value of 0, and InitContnet reports that and makes no children.
void LoopScrollView::OnCreate() {
  auto* scrollRect = GetObject().GetComponent<ScrollRect>();
  if (!scrollRect || !scrollRect->ViewRect()) {
    return Log::Error("[LoopScrollView] {} needs a ScrollRect on its object", GetObject().Name());
  }
  // The children's length is the template's.
  if (const RectTransform* size = childItemPrefab ? childItemPrefab->GetRectTransform() : nullptr)
    prefabSize = size->Size();
  // A reference, so that a content made here is also stored in the scroll rect, where SetUpLoop
  // looks for it.
  Ref<RectTransform>& content = scrollRect->m_Content;
  if (!content) {
    content = &NewRect("content", scrollRect->ViewRect());
    content->SetLayout({.anchorMin = {0, 1}, .anchorMax = {0, 1}});
  }
  // An authored root brings its layout group, whose spacing and padding count; otherwise one is made.
  RectTransform* root = loopRoot ? loopRoot->GetRectTransform() : nullptr;
  // Also taken when loopRoot is set but has no rectangle; loopRoot then points to the new object.
  if (!root) {
    root = &NewRect("loopRoot(auto)", content.Get());
    root->SetLayout({});
    loopRoot = &root->GetObject();
  }
  SceneObject& holder = root->GetObject();
  DirectionLayoutGroup* group = holder.GetComponent<DirectionLayoutGroup>();
  if (!group) {
    group = isVertical ? static_cast<DirectionLayoutGroup*>(holder.AddComponent<VerticalLayoutGroup>())
                       : holder.AddComponent<HorizontalLayoutGroup>();
  }
  // The one group serves twice: as the frame that gives the root and padding, and as the rule that
  // gives the spacing.
  SetUpLoop(*scrollRect, *group, *group);
}

SceneObject* LoopScrollView::CreateChild(RectTransform& loopRoot) {
  SceneObject* child = childItemPrefab ? Instantiate(*childItemPrefab, &loopRoot) : nullptr;
  // Null makes InitContnet stop before it sets any lengths.
  if (!child) return nullptr;
  child->GetOrAddComponent<LayoutElement>();
  return child;
}

void LoopScrollView::MarkLayoutChanged(RectTransform& loopRoot) { LayoutRebuilder::MarkLayoutForRebuild(&loopRoot); }

}  // namespace Engine
