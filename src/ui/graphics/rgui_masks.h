#pragma once

#include "entity/components/rgui_com.h"
#include "widgets/masks/masking.h"

namespace Quorvel {

class RGUIGraphic;

struct MaskItem {
  bool showMaskGraphic = true;

  void Describe(RecordFields& f) { f.Field("showMaskGraphic", showMaskGraphic); }
  void ToClassic(ClassicNode& node) const;
};

/// Limits the graphics below it to the shape of the graphic beside it, through the stencil buffer. It counts whether it
/// is enabled or not.
class RGUIMask final : public RGUICom {
  ENGINE_OBJECT(RGUIMask, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  /// Otherwise the graphic only writes the stencil.
  bool showMaskGraphic = false;

  /// For the graphic beside it: gives the renderer the variant that takes the mask's bit back, and returns the one that
  /// writes it. The caller owns a reference to that.
  Material* UpdateMask(Material* material, int stencilDepth);

  void Release() override;
  void ReadInPool(int index) override { showMaskGraphic = Record<MaskItem>(index).showMaskGraphic; }

 private:
  StencilVariant unmaskMaterial_;
};

struct RectMask2DItem {
  /// Left, bottom, right, top.
  Vector4 padding;

  void Describe(RecordFields& f) { f.VectorId<int32_t>("padding", padding); }
  void ToClassic(ClassicNode& node) const;
};

/// Clips the nodes below it to its padded rectangle, within those of the rectangle masks above it.
class RGUIRectMask2D final : public RGUICom {
  ENGINE_OBJECT(RGUIRectMask2D, RGUICom);

 public:
  /// In the space of the root canvas.
  const Rect& GetClipRect() const { return clipRect_; }
  Vector4 GetPadding() const { return padding_; }

  /// Hands the clip rectangle down, if it has changed; and when anything below may have moved, lets the graphics
  /// that wait for the clip build their meshes if they now show.
  void PerformClipping();
  /// The world-to-local matrix of a root canvas, kept while that canvas stays where it is.
  const Matrix4x4& ToRootCanvas(Canvas& root);
  /// How a point of this mask's own space lands in a root canvas, when it does so axis by axis, each scaled and moved.
  struct UprightMap {
    Vector2 scale;
    Vector2 offset;
  };
  /// That map, or null when it turns the plane or shears it. Kept while neither the mask nor the canvas moves.
  const UprightMap* OwnToRootCanvas(Canvas& root);
  /// Tells the graphic, once, each time the clip or what lies below may have moved.
  void KeepWaiting(RGUIGraphic& graphic) { waiting_.push_back(&graphic); }

  bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;
  void Release() override;
  void ReadInPool(int index) override { padding_ = Record<RectMask2DItem>(index).padding; }
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnPostWillRenderCanvases() override { PerformClipping(); }
  void OnRender() override;

 private:
  /// One rectangle the clip rectangle is worked out from, as it stood then. While every one keeps its state and its
  /// transforms keep their versions, the clip rectangle comes out the same.
  struct ClipSource {
    Ref<RGUIRectMask2D> mask;
    bool isOn = false;
    Ref<Canvas> space;
    uint32_t worldVersion = 0;
    uint32_t subtreeVersion = 0;
    uint32_t spaceVersion = 0;
    Vector4 padding;

    bool operator==(const ClipSource&) const = default;
  };

  void FindClippers();
  std::optional<Rect> FindClipRect();
  std::optional<Rect> WorkOutClipRect();
  /// Notes the sources as they stand now; true if any differs from the last time.
  bool HaveSourcesChanged();
  Canvas* GetCanvas();

  Vector4 padding_;
  /// This mask and those around it, nearest first.
  std::vector<Ref<RGUIRectMask2D>> clippers_;
  /// Its own rectangle in the root canvas, then those of the clippers in their canvases.
  std::vector<ClipSource> clipSources_;
  std::optional<Rect> lastClipRect_;
  bool needRecalcClipRects_ = true;
  bool validRect_ = false;
  Rect clipRect_ = RGUINode::kNoClip;
  Ref<Canvas> cacheCanvas_;
  Ref<Canvas> rootCanvas_;
  uint32_t rootCanvasVersion_ = 0;
  Matrix4x4 toRootCanvas_;
  /// For OwnToRootCanvas: the transform and the canvas, and the versions, that the map was worked out for.
  Ref<Transform> ownSpace_;
  Ref<Canvas> ownRoot_;
  uint32_t ownVersion_ = 0;
  uint32_t ownRootVersion_ = 0;
  std::optional<UprightMap> ownToRoot_;
  /// Whether the last FindClipRect found that something had moved.
  bool sourcesMoved_ = false;
  /// Graphics whose meshes wait for the clip; the second list is where the next frame's go while the first is walked.
  std::vector<Ref<RGUIGraphic>> waiting_;
  std::vector<Ref<RGUIGraphic>> walking_;

  void ShowWaiting();
  /// For a mask that stops: what waited builds at its next render pass.
  void StopWaiting();
};

}  // namespace Quorvel
