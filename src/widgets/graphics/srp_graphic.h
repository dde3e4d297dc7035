#pragma once

#include <functional>

#include "platform/objects/behaviour.h"

namespace Engine {

class Canvas;
class CanvasRenderer;
class Graphic;
class SceneObject;

/// Sets a new canvas up as the override canvas of a sorting order, stretched over its
/// parent and drawn by the interface camera. The entity runtime's override canvases are set up the same way.
void SetUpOverrideCanvas(Canvas& canvas, int order);

/// Places a proxy, a child of an override canvas, where its source is. Rotation is not followed.
void FollowSource(Transform& proxy, const Transform& source);

/// Stands in for a classic graphic on the override canvas of a sorting order, and follows it every frame.
class SrpGraphic final : public Component {
  ENGINE_OBJECT(SrpGraphic, Component);

 public:
  /// The template of override canvases; without one a bare canvas is made.
  static void SetCanvasPrefab(SceneObject* prefab);
  /// Hears of every override canvas that is made.
  static void SetCreateOverrideCanvasCallback(std::function<void(Canvas&)> callback);
  /// Made at first use under "GameRoot/UILayer". Null while there is no such object.
  static Canvas* GetOverrideCanvas(int order);

  /// A proxy from the pool. Null when there is no override canvas.
  static SrpGraphic* Take(Graphic& source, int order);
  void Release();
  /// Brings every proxy in use up to date with its source.
  static void UpdateAll();

  Graphic* Source() const;
  CanvasRenderer& GetCanvasRenderer() const;

 private:
  void Follow(Graphic& source);

  Ref<Graphic> source_;
};

}  // namespace Engine
