#pragma once

#include "platform/objects/behaviour.h"
#include "widgets/scrolling/loop_scroll_logic.h"

namespace Engine {

/// The classic carousel, on the scroll rect of its object. It makes all its children from its template when it wakes;
/// a template that is inactive, as one that stands in the window should be, gives inactive children, for the scripts
/// to show. Its programmed moves run to their end and call back whatever becomes of the view.
class LoopScrollView : public Behaviour, public LoopScrollLogic {
  ENGINE_OBJECT(LoopScrollView, Behaviour);

 public:
  /// The item template.
  Ref<SceneObject> childItemPrefab;
  /// What holds the children, under the content. Without one a root is made there when the view wakes.
  Ref<SceneObject> loopRoot;

  void Describe(Fields& f) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override { UpdateLoop(); }

 private:
  bool IsLoopLive() const override { return IsActiveAndEnabled(); }
  bool MayMove() const override { return true; }
  SceneObject* CreateChild(RectTransform& loopRoot) override;
  void MarkLayoutChanged(RectTransform& loopRoot) override;
};

}  // namespace Engine
