#pragma once

#include "platform/math/color.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/scene_object.h"
#include "widgets/masks/masking.h"
#include "widgets/mesh/vertex_stream.h"

namespace Engine {

class Camera;
class Canvas;
class CanvasRenderer;
class GraphicMeshPool;
class Material;
class Mesh;
class RectMask2D;
class SrpGraphic;
class Texture;
class UIData;

// Components beside a graphic take part in its work by implementing these. Only enabled ones are asked, in their order,
// but for a mesh modifier whose own settings are its switches.

class IMeshModifier {
 public:
  virtual void ModifyMesh(VertexWriter& stream) = 0;
  /// Asked for the mesh also while disabled.
  virtual bool IsAskedWhileDisabled() const { return false; }

 protected:
  ~IMeshModifier() = default;
};

class IMaterialModifier {
 public:
  /// The material to draw with in place of `base`. The modifier owns what it makes.
  virtual Material* GetModifiedMaterial(Material* base) = 0;

 protected:
  ~IMaterialModifier() = default;
};

/// Can refuse hits on the graphics of its object and of those below it.
class ICanvasRaycastFilter {
 public:
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) = 0;

 protected:
  ~ICanvasRaycastFilter() = default;
};

/// What a rectangle mask clips. Rectangles are in the root canvas's space.
class IClippable {
 public:
  /// Looks for its mask again.
  virtual void RecalculateClipping() = 0;
  /// A rectangle that is not valid ends the clipping.
  virtual void SetClipRect(const Rect& clipRect, bool valid) = 0;
  /// It is to be hidden unless the rectangle is valid and overlaps it.
  virtual void Cull(const Rect& clipRect, bool valid) = 0;

 protected:
  ~IClippable() = default;
};

/// Why a graphic is to be rebuilt: for everything, or only so that its mesh modifiers run again.
enum class GraphicDirtyType { all, meshModifie };

/// The base of the classic widgets that draw. A change marks it dirty, and the update registry has it rebuilt once
/// before the canvases draw. It gives its object a rectangle transform and a canvas renderer if it lacks them.
class Graphic : public Behaviour, public IClippable {
  ENGINE_OBJECT(Graphic, Behaviour);

 public:
  /// Made at first use with the default interface shader; start-up gives the last two shaders of their own.
  static Material& DefaultGraphicMaterial();
  static Material& DefaultGraphicWhiteMaterial();
  static Material& DefaultGraphicFontMaterial();

  /// Every graphic that is active and enabled, in no order. Do not hold it across a call that may change that.
  static std::span<Graphic* const> AllEnabled();

  RectTransform& GetRectTransform() const;
  CanvasRenderer& GetCanvasRenderer() const;
  /// The nearest enabled canvas above it.
  Canvas* GetCanvas() const;

  Color GetColor() const { return color_; }
  void SetColor(Color color);
  /// Its own material, or else the default one of its kind.
  Material* GetMaterial() const;
  void SetMaterial(Material* material);
  /// That material after stencil masks and material modifiers.
  Material* MaterialForRendering();
  /// The stencil variant of `material` while masks above apply to it, or else `material` itself. It holds one variant
  /// at a time: a modifier that replaces the material masks its own through this, and the earlier variant goes.
  Material* GetMaskedMaterial(Material* material);
  virtual Texture* MainTexture() const;

  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }
  /// Whether the canvas groups and raycast filters on and above it allow a hit at a point inside its rectangle.
  virtual bool Raycast(Vector2 screenPoint, const Camera* camera);
  /// Its place in the drawing order, or -1.
  int Depth() const;

  /// Whether masks apply to it.
  bool Maskable() const { return maskable_; }
  void SetMaskable(bool value);
  void RecalculateClipping() override;
  void SetClipRect(const Rect& clipRect, bool valid) override;
  void Cull(const Rect& clipRect, bool valid) override;
  /// A culled graphic puts off its rebuilds.
  void SetCulled(bool culled);

  /// Hides it through its renderer's alpha, without disabling it.
  bool IsForceRenderingOff() const { return isForceRenderingOff_; }
  void SetIsForceRenderingOff(bool value);
  /// The renderer's alpha while it is not forced off.
  float CanvasRendererAlpha() const { return canvasRendererAlpha_; }
  void SetCanvasRendererAlpha(float alpha);

  /// Draws it on the shared canvas of that sorting order instead of its own, from its next enabling on.
  void SetOverrideCanvas(bool use, int order);
  SrpGraphic* Proxy() const;

  /// Takes its settings from the window's interface data, once, and only when content comes from bundles.
  void TryReadData();
  void SetUIData(UIData* data, int colorIndex);

  void SetAllDirty(GraphicDirtyType type = GraphicDirtyType::all);
  void SetLayoutDirty();
  void SetVerticesDirty();
  void SetMaterialDirty();
  /// Rebuilds what is dirty, now.
  void Rebuild();

  virtual void SetNativeSize() {}
  /// Stands for an effect whose renderers draw it, which greying a window leaves alone.
  virtual bool IsInterfaceEffect() const { return false; }
  Rect GetPixelAdjustedRect() const;
  Vector2 PixelAdjustPoint(Vector2 point) const;

  Listeners<> onDirtyLayout;
  Listeners<> onDirtyVertices;
  Listeners<> onDirtyMaterial;
  Listeners<bool> onCullStateChanged;

  void Describe(Fields& f) override;
  void OnCanvasHierarchyChanged() override;

 protected:
  /// Writes the mesh into the empty stream. The base draws a plain quad.
  virtual void OnPopulateMesh(VertexWriter& stream);
  /// Called for every graphic that was rebuilt, once all of the frame's are.
  virtual void GraphicUpdateComplete() {}
  virtual void ReadData(UIData& data);
  virtual Material& DefaultMaterial() const { return DefaultGraphicMaterial(); }
  virtual GraphicMeshPool& GetMeshPool() const;

  void UpdateGeometry();
  void UpdateMaterial();

  /// Stores a setting and, if that changed it, marks the vertices dirty.
  template <class T>
  bool SetShape(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    SetVerticesDirty();
    return true;
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;
  void OnRectSizeChanged() override;

 private:
  friend class CanvasUpdateRegistry;

  void QueueRebuild();
  void ApplyRendererAlpha();
  void NotifyOwnMask();

  Color color_ = Color::White();
  Ref<Material> material_;
  bool raycastTarget_ = true;
  bool maskable_ = true;
  bool useOverrideCanvas_ = false;
  int16_t overrideCanvasOrder_ = 0;
  Ref<UIData> uiData_;
  int16_t colorIndex_ = -1;

  mutable Ref<CanvasRenderer> renderer_;
  mutable Ref<Canvas> canvas_;
  Ref<Mesh> mesh_;
  Ref<SrpGraphic> proxy_;
  Ref<RectMask2D> rectMask_;
  StencilVariant maskedMaterial_;
  float canvasRendererAlpha_ = 1;
  int enabledIndex_ = -1;
  bool isForceRenderingOff_ = false;
  bool hasReadData_ = false;
  bool verticesDirty_ = false;
  bool materialDirty_ = false;
  bool isQueued_ = false;
};

/// The base of mesh modifiers: has the graphic beside it rebuilt whenever it is enabled or disabled.
class BaseMeshEffect : public Behaviour, public IMeshModifier {
  ENGINE_OBJECT(BaseMeshEffect, Behaviour);

 protected:
  Graphic* GetGraphic() const { return GetObject().GetComponent<Graphic>(); }
  void SetGraphicDirty();
  void OnEnable() override { SetGraphicDirty(); }
  void OnDisable() override { SetGraphicDirty(); }
};

/// The same for material modifiers.
class BaseMaterialEffect : public Behaviour, public IMaterialModifier {
  ENGINE_OBJECT(BaseMaterialEffect, Behaviour);

 protected:
  Graphic* GetGraphic() const { return GetObject().GetComponent<Graphic>(); }
  void SetGraphicDirty();
  void OnEnable() override { SetGraphicDirty(); }
  void OnDisable() override { SetGraphicDirty(); }
};

}  // namespace Engine
