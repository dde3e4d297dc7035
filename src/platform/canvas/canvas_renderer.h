#pragma once

#include <optional>

#include "platform/math/color.h"
#include "platform/objects/scene_object.h"

namespace Engine {

class Canvas;
class Material;
class Mesh;
class Texture;

/// Draws one mesh on the canvas above it. It owns nothing that it is given, and draws nothing without a living mesh
/// and material. Setters cost nothing more when the value is the same, SetMesh excepted.
class CanvasRenderer final : public Component {
  ENGINE_OBJECT(CanvasRenderer, Component);

 public:
  Mesh* GetMesh() const;
  /// The mesh is not copied, and any number of renderers may share it. Set it again after changing it.
  void SetMesh(Mesh* mesh);

  // There is one material slot and one pop slot. A count of 0 empties the slot; other indices are ignored.
  int MaterialCount() const { return materialCount_; }
  void SetMaterialCount(int count);
  Material* GetMaterial() const;
  void SetMaterial(Material* material, int index = 0);
  Texture* GetTexture() const;
  /// Wins over the material's main texture.
  void SetTexture(Texture* texture);

  /// With the flag and a pop material the mesh is drawn again after the object's children, to undo a stencil mask.
  bool HasPopInstruction() const { return hasPopInstruction_; }
  void SetHasPopInstruction(bool value) { Set(hasPopInstruction_, value); }
  void SetPopMaterialCount(int count);
  Material* GetPopMaterial() const;
  void SetPopMaterial(Material* material, int index = 0);

  /// Multiplies the vertex colours without the mesh being rebuilt.
  Color GetColor() const { return color_; }
  void SetColor(Color color) { Set(color_, color); }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { SetColor(color_.WithAlpha(alpha)); }
  /// Its own alpha times that of the canvas groups above it.
  float InheritedAlpha() const;

  /// A culled renderer draws nothing; its children still do.
  bool Cull() const { return cull_; }
  void SetCull(bool cull) { Set(cull_, cull); }

  /// The rectangle is in the root canvas's space. A mesh wholly outside it costs no vertices.
  void EnableRectClipping(const Rect& rect) { Set(clipRect_, std::optional(rect)); }
  void DisableRectClipping() { Set(clipRect_, std::optional<Rect>()); }
  const std::optional<Rect>& ClipRect() const { return clipRect_; }

  /// Drops mesh, materials and texture.
  void Clear();

  /// Its place in the drawing order of all canvases when they were last updated; -1 if it had none.
  int AbsoluteDepth() const;
  /// True throughout a frame in which its object is found to have moved in the world, and at first after enabling.
  bool HasMoved();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CanvasDrawList;

  template <class T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    MarkDirty();
  }
  void MarkDirty();

  /// First, beside the component's own state: enabling the renderer, as every activation of a canvas does, writes
  /// nothing else of it.
  std::optional<uint32_t> seenWorldVersion_;
  Ref<Mesh> mesh_;
  Ref<Material> material_;
  Ref<Material> popMaterial_;
  Ref<Texture> texture_;
  Color color_ = Color::White();
  std::optional<Rect> clipRect_;
  int materialCount_ = 0;
  bool hasPopInstruction_ = false;
  bool cull_ = false;

  Ref<Canvas> drawnBy_;
  int depth_ = 0;
  int64_t movedInFrame_ = -1;
};

}  // namespace Engine
