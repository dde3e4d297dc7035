#pragma once

#include <vector>

#include "platform/math/rect.h"
#include "platform/math/vector.h"
#include "platform/objects/object.h"
#include "ui/order/sorting_steps.h"

namespace Engine {
class Camera;
class Renderer;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Quorvel {

/// Renderers on the interface terrain layer are never moved or given other materials by a model.
bool IsOnTerrainLayer(const Renderer& renderer);

/// What a 3D model inside a window does to its renderers, for both shells: it moves them to the interface model
/// layers, draws them in the transparent queue on clones of their materials where clipping, grey or an opaque material
/// need it, numbers their sorting orders inside the window's band, and gives them back as they were.
class UI3DModelCore {
 public:
  /// Where a renderer that left the model now belongs.
  enum class Owner { This, Other, None };

  /// Every renderer on the object or below it, inactive ones included: to its layer, recorded with its present
  /// sorting order unless it already was, and its materials refreshed.
  void TakeInRenderers(SceneObject& object);
  /// Those on the object or below it that are recorded are given back and forgotten.
  void GiveBackRenderers(SceneObject& object);
  /// Every recorded renderer that still exists is given back; the record is emptied.
  void GiveBackAll();
  /// Recorded renderers that are not on the terrain layer and whose model, by `ownerOf`, is no longer this one: given
  /// back when they belong to none, and with `giveBackToOthers` also when they belong to another; forgotten both ways.
  template <class OwnerOf>
  void DropRenderersThatLeft(OwnerOf&& ownerOf, bool giveBackToOthers);

  void RefreshMaterials(Renderer& renderer);
  void RefreshAllMaterials();
  /// Stores a clip rectangle in screen pixels and refreshes the materials, unless it is the one in use.
  void SetClipRect(Vector4 rect);
  /// The corners of `rect`, in the space of `root`, in screen pixels of `camera`: (x min, y min, x max, y max).
  static Vector4 ScreenRect(const Rect& rect, const Transform& root, const Camera& camera);
  static bool IsZero(Vector4 rect);

  /// Gives the recorded renderers sorting orders from `order` on, below `maxOrder`, and says how many steps it took.
  /// Renderers of equal recorded order share one; particle renderers come after all others. With a fixed order above 0
  /// it starts there, is not capped, and takes no steps of the group's.
  int SetOverrideOrder(int order, int maxOrder);

  size_t RendererCount() const { return renderers_.size(); }
  bool IsRecorded(const Renderer& renderer) const;
  template <class Visit>
  void ForEachRenderer(Visit&& visit) const {
    for (const Recorded& entry : renderers_) {
      if (Renderer* renderer = entry.renderer.Get()) visit(*renderer);
    }
  }
  void Clear() { renderers_.clear(); }

  int overrideSortingOrder = 0;
  bool isGray = false;
  bool isSupportClip = false;
  Vector4 curClipRect{};

 private:
  struct Recorded {
    Ref<Renderer> renderer;
    int order = 0;
  };
  using Item = OrderedRenderer;

  static void GiveBack(Renderer& renderer);

  /// In the order they were taken in, which decides among equal orders.
  std::vector<Recorded> renderers_;
  std::vector<Item> items_;
};

template <class OwnerOf>
void UI3DModelCore::DropRenderersThatLeft(OwnerOf&& ownerOf, bool giveBackToOthers) {
  std::erase_if(renderers_, [&](const Recorded& entry) {
    Renderer* renderer = entry.renderer.Get();
    if (!renderer || IsOnTerrainLayer(*renderer)) return false;
    const Owner owner = ownerOf(*renderer);
    if (owner == Owner::This) return false;
    if (owner == Owner::None || giveBackToOthers) GiveBack(*renderer);
    return true;
  });
}

}  // namespace Quorvel
