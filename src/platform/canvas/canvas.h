#pragma once

#include <memory>
#include <optional>

#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/scene_object.h"

namespace Engine {

class Camera;
class CanvasDrawList;
class Material;

enum class RenderMode : uint8_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

/// Bits of Canvas::AdditionalShaderChannels.
namespace CanvasChannels {
inline constexpr int None = 0, TexCoord1 = 1, TexCoord2 = 2, TexCoord3 = 4, Normal = 8, Tangent = 16;
}

/// Draws the canvas renderers on and below its object, in hierarchy order.
///
/// A canvas below another one is nested: it takes its mode, camera and scale from the topmost one, its root. It draws
/// as part of its parent unless it overrides sorting. A disabled canvas hides everything below it. In the two screen
/// modes a root places its own rectangle so that it covers the screen, one unit being ScaleFactor pixels.
class Canvas final : public Component {
  ENGINE_OBJECT(Canvas, Component);

 public:
  Canvas();
  ~Canvas() override;

  /// Raised once a frame before the canvases draw: the time to lay out and to build meshes.
  static Listeners<>& WillRenderCanvases();
  /// Does that frame step now: fits the roots to the screen, raises the event and batches what changed.
  /// Ignored inside the event.
  static void ForceUpdateCanvases();
  /// A shared material of the default interface shader.
  static Material& DefaultMaterial();

  /// The nearest enabled canvas on or above an object, active or not.
  static Canvas* Of(const SceneObject& object);

  bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
  Canvas& RootCanvas() const;
  RectTransform& GetRectTransform() const;

  // These read the root's value. Setting one on a nested canvas counts only once that becomes a root.
  RenderMode GetRenderMode() const { return RootCanvas().renderMode_; }
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  Camera* WorldCamera() const;
  void SetWorldCamera(Camera* camera);
  /// How far in front of its camera the canvas stands.
  float PlaneDistance() const { return RootCanvas().planeDistance_; }
  void SetPlaneDistance(float distance) { planeDistance_ = distance; }
  float ScaleFactor() const { return RootCanvas().scaleFactor_; }
  /// Takes effect at once. A factor that is not a positive number is ignored.
  void SetScaleFactor(float factor);
  float ReferencePixelsPerUnit() const { return RootCanvas().referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }
  bool PixelPerfect() const { return RootCanvas().pixelPerfect_; }
  void SetPixelPerfect(bool value);

  /// True in overlay mode, and in camera mode without a camera: the canvas is drawn over all cameras, and its world
  /// space is the screen's.
  bool IsOverlay() const;
  /// The camera that turns screen points into this canvas's space: null for an overlay, else its own or the main one.
  Camera* EventCamera() const;
  /// The pixels that the canvas covers in the screen modes.
  Vector2 RenderingDisplaySize() const;

  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value);
  /// Those of the canvas that this one draws as part of. Orders are clamped to 16 bits; higher ones draw later.
  int SortingOrder() const { return SortingCanvas().sortingOrder_; }
  void SetSortingOrder(int order);
  int SortingLayer() const { return SortingCanvas().sortingLayer_; }
  void SetSortingLayer(int layer) { sortingLayer_ = layer; }
  /// The place of this canvas among all that were drawn last.
  int RenderOrder() const { return SortingCanvas().renderOrder_; }

  /// Only stored: the first two texture coordinates always reach the shader.
  int AdditionalShaderChannels() const { return additionalShaderChannels_; }
  void SetAdditionalShaderChannels(int channels) { additionalShaderChannels_ = static_cast<uint8_t>(channels); }

  /// What this canvas last batched. Null for one that draws as part of another.
  const CanvasDrawList* DrawList() const { return drawList_.get(); }

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CanvasDrawList;
  friend class CanvasRenderer;
  friend class Canvases;

  Canvas* ParentCanvas() const;
  const Canvas& SortingCanvas() const;
  void FitToScreen();
  void Hide();
  void AnnounceHierarchyChange();

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100;
  float scaleFactor_ = 1;
  float referencePixelsPerUnit_ = 100;
  bool pixelPerfect_ = false;
  bool overrideSorting_ = false;
  int16_t sortingOrder_ = 0;
  int sortingLayer_ = 0;
  uint8_t additionalShaderChannels_ = CanvasChannels::None;

  /// What the last fit of an overlay root left, so that a steady screen costs a comparison.
  struct Fit {
    Vector2 pixels;
    float scaleFactor = 0;
    uint32_t worldVersion = 0;
    RectTransform::Layout layout;
  };
  std::optional<Fit> lastFit_;

  /// The nearest canvas above, as found at that hierarchy epoch; 0 for never.
  mutable uint64_t parentEpoch_ = 0;
  mutable Canvas* parent_ = nullptr;

  std::unique_ptr<CanvasDrawList> drawList_;
  int renderOrder_ = 0;
  int firstDepth_ = -1;  ///< Negative while it draws nothing by itself.
};

}  // namespace Engine
