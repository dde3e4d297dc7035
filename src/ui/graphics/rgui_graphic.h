#pragma once

#include "entity/components/rgui_com.h"
#include "ui/graphics/rgui_graphic_mesh.h"
#include "widgets/masks/masking.h"

namespace Engine {
class Graphic;
class Material;
class Texture;
}  // namespace Engine

namespace Quorvel {

class RGUIGraphicRaycaster;
class RGUIRectMask2D;
class RGUISrpGraphic;

/// What every graphic is set up with. The records and the component hold the same struct, so a read is one copy; the
/// defaults are those that a source may leave out.
struct GraphicSettings {
  Color color = Color::White();
  int32_t materialId = 0;
  bool maskable = true;
  bool maskStencilable = true;
  bool raycastTarget = true;
  bool useOverrideCanvas = false;
  int16_t overrideCanvasOrder = 0;
};

/// What the records of all graphics hold. Each kind stores these at places of its own.
struct GraphicItem : GraphicSettings {
  void DescribeColorAndMaterial(RecordFields& f);
  /// `maskable`, `maskStencilable` and `raycastTarget`.
  void DescribeSwitches(RecordFields& f);
  /// The order is stored only where `useOverrideCanvas`, which must come before it, is set.
  void DescribeOverrideCanvasOrder(RecordFields& f);
  /// For ToClassic.
  void ApplyTo(Graphic& graphic, ClassicNode& classicNode) const;
};

/// The base of every entity component that draws. It never rebuilds on its own: a change sets a dirty flag and queues
/// the node, and the render pass hands what is new to the node's canvas renderer, or to a proxy on an override canvas.
class RGUIGraphic : public RGUICom, protected GraphicSettings {
  ENGINE_OBJECT(RGUIGraphic, RGUICom);
  friend class RGUIGraphicRaycaster;

 public:
  RGUIGraphic() : GraphicSettings(kUnread) {}

  /// Takes part in clipping by rectangle masks, and in stencil masking.
  using GraphicSettings::maskable;
  using GraphicSettings::maskStencilable;
  /// Read when it is enabled.
  using GraphicSettings::overrideCanvasOrder;
  using GraphicSettings::useOverrideCanvas;
  /// Null for the default of its kind.
  Ref<Material> material;
  /// What it drew with before the first SetMaterial.
  Ref<Material> originalMateril;
  /// Null for plain white.
  Ref<Texture> texture;
  /// The renderer's alpha while nothing forces it off. UpdateCanvasRendereAlpha applies it.
  float canvasRendererAlpha = 1;

  Color GetColor() const { return color; }
  void SetColor(Color value);
  bool RaycastTarget() const { return raycastTarget; }
  /// Does not queue the node: it takes effect at the node's next render pass.
  void SetRaycastTarget(bool value);
  bool IsMaskable() const override { return maskable; }

  virtual Material* GetMaterial() const;
  void SetMaterial(Material* value);
  void RevertMaterial();
  virtual Texture* GetMainTexture() const;
  virtual Mesh* GetMesh() const;
  RGUISrpGraphic* Proxy() const;

  /// It is hidden while any reason is set, and keeps its mesh and its dirty flags meanwhile.
  virtual void SetIsForceRenderingOff(bool value, ForceRenderingOffType type);
  bool GetIsForceRenderingOff(ForceRenderingOffType type) const { return forceRenderingOffFlag_ & BitOf(type); }
  void UpdateCanvasRendereAlpha();

  void SetVertexDirty();
  void SetMaterialDirty();
  void SetLayoutDirty();

  virtual void SetNativeSize() {}
  Rect GetPixelAdjustedRect() const;
  Vector2 GetPixelAdjustPoint(Vector2 point) const;

  /// For the rectangle mask that it waits for, when the clip may have moved: builds the mesh and the material it put
  /// off, if the clip now lets it show. Anything else that has put one off builds it at its next render pass.
  void ShowIfClipAllows(const RGUIRectMask2D& mask);
  void StopWaitingForClip();

  void Release() override;
  /// Resolves `materialId`. The reference is never given back, which keeps the material resident.
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnRender() override;

 protected:
  /// How a graphic came by a shared mesh.
  enum class SharedMesh {
    Refused,  ///< It did not, and needs a mesh of its own.
    Kept,     ///< It already had that one.
    Found,
    Created,  ///< The mesh is new and empty: write it.
  };

  /// The inspector's last rows of a graphic: its alpha and how it draws on an override canvas.
  void OverrideCanvasRows(InspectorRows& rows) const;

  /// For ReadInPool.
  void ReadGraphic(const GraphicItem& item) { static_cast<GraphicSettings&>(*this) = item; }

  /// Builds `graphicMesh`. False if there is nothing to draw, and the mesh is then given back.
  virtual bool UpdateMesh() { return false; }
  /// Whether the mesh stays within the node's rectangle, or so near it that none of it shows while the clip rectangle
  /// lies clear of the node's rectangle by the rectangle's own size. Such a graphic builds its mesh only once the clip
  /// lets it show: it is drawn with no mesh meanwhile, which the clip would hide anyway.
  virtual bool MeshStaysInRect() const { return false; }
  /// Runs before material and texture are handed over. An override calls it.
  virtual void UpdateMaterial() { UpdateMaskMaterial(); }
  void UpdateMaskMaterial();
  /// The explicit material; else the white one for an untinted graphic that is no mask; else the default one.
  Material* GetPictureMaterial() const;

  /// Makes `graphicMesh` an empty mesh of its own, and returns that.
  Mesh& TryCreateGraphicMesh();
  /// Adds the parts of the node's mesh modifiers to an allocated identifier, which it takes over, and makes
  /// `graphicMesh` the shared mesh of that content.
  SharedMesh TryTakeSharedMesh(RGUIGraphicMeshIdentifier& identifier);
  void TryReleaseGraphicMesh();

  Ref<RGUIGraphicMesh> graphicMesh;
  bool isVertexDirty = true;
  bool isMaterailDirty = true;
  bool isRaycastDirty = true;

 private:
  /// What a graphic made without a record, or given back to its pool, starts from: nothing masks it or hits it.
  static constexpr GraphicSettings kUnread{.maskable = false, .maskStencilable = false, .raycastTarget = false};

  static constexpr int32_t BitOf(ForceRenderingOffType type) { return 1 << static_cast<int>(type); }

  bool IsHidden() const;
  Material* MaterialForRendering() const;
  void UpdateDirtyFlag();
  void RebuildDirty(CanvasRenderer& renderer);
  void RebuildMesh(CanvasRenderer& renderer);
  void RebuildMaterial(CanvasRenderer& renderer);
  /// The enabled rectangle mask above whose clip rectangle lies clear of the graphic, when the mesh can wait for it.
  RGUIRectMask2D* MaskThatHides() const;
  /// True, waiting for that mask, when the mesh can wait.
  bool WaitsForClip();
  void UpdateRendererCull(bool isCull);
  void TryAddRaycaster();
  void TryRemoveRaycaster();
  void TakeProxy();
  void ReleaseProxy();
  void LetGo();

  /// The stencil variant that is drawn in place of the material.
  StencilVariant maskMaterial_;
  Ref<RGUIGraphicRaycaster> graphicRaycaster_;
  /// Where that raycaster lists it, which only the raycaster reads and writes.
  int raycastPlace_ = -1;
  Ref<RGUISrpGraphic> srpGraphic_;
  int32_t forceRenderingOffFlag_ = 0;
  /// The mask that tells this graphic when its clip moves, while its mesh waits.
  Ref<RGUIRectMask2D> waitingFor_;
};

}  // namespace Quorvel
