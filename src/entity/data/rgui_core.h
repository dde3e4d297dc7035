#pragma once

#include <array>
#include <initializer_list>
#include <span>

#include "entity/data/com_type.h"
#include "platform/objects/object.h"

namespace Engine {
class Font;
class Material;
class SceneObject;
class Texture;
}  // namespace Engine

namespace Quorvel {

/// Where a node is in its life.
enum class ActiveState : int32_t {
  None,     ///< In the pool, or made but not yet through its batch.
  UnAwake,  ///< Linked, but inactive since it was built.
  Awake,    ///< Between awakening and the first enable or disable.
  Enable,
  Disable,
  Destroy,  ///< Waits to go back to the pool.
};

/// Reasons to hide a graphic.
enum class ForceRenderingOffType : int32_t { Default, Toggle, Attach, UIBlock, Max };

/// The bits of a stored node's `createFlags` and of RGUIEntity::createFlag.
struct NodeCreateFlag {
  enum : int32_t {
    Disable = 1 << 0,
    UILayer = 1 << 1,
    LogicRootTransfom = 1 << 2,
    NodeAsyncCreating = 1 << 3,
    BaseView = 1 << 4,
    CreateSpeedX2 = 1 << 5,
    CreateSpeedX3 = 1 << 6,
    Layer_Walkable = 1 << 7,
    Layer_Water = 1 << 8,
    Layer_Clickable = 1 << 9,
    Layer_UIScene = 1 << 10,
    Layer_UIEffect1 = 1 << 12,
  };

  /// The layer that the flags put a node in.
  static int LayerOf(int createFlags);
};

/// A fixed set of kinds with a constant-time test.
class KindSet {
 public:
  constexpr KindSet(std::initializer_list<ComType> kinds) {
    for (ComType kind : kinds) has_[IndexOf(kind)] = true;
  }
  constexpr bool Has(ComType kind) const { return has_[IndexOf(kind)]; }

 private:
  std::array<bool, 256> has_{};
};

/// What all entity components share: the sets of kinds, component groups and the default interface assets.
///
/// A component group id has the ComponentTypeMask bit of each mirrored component that a scene object carries. Objects
/// of one group can stand in for each other.
class RGUICore {
  using enum ComType;

 public:
  static constexpr KindSet layoutGroupTypes{GridLayoutGroup, DirectionLayoutGroup, FlowLayoutGroup2, ContentSizeFitter,
                                            RadialLayoutGroup};
  static constexpr KindSet meshModiferTypes{UIGradient,    Shadow,       Outline,      UITextExpand,
                                            UITextSpacing, VerticalText, LetterSpacing};
  static constexpr KindSet selectableTypes{Button,           InputField, Slider,     Toggle,
                                           AccordionElement, DropDown,   DropDownEx, Scrollbar};
  static constexpr KindSet graphicTypes{Image,    RawImage,  Text, EmojiText, SkeletonGraphic, SkeletonGhostRenderer,
                                        UIEffect, SrpGraphic};
  static constexpr KindSet textTypes{Text, EmojiText};
  /// In the order in which a node's renderers are collected.
  static constexpr std::array rendererTypes{ParticleSystem,      TrailRenderer, LineRenderer,
                                            SkinnedMeshRenderer, MeshRenderer,  SpriteRenderer};
  static constexpr KindSet requireCanvasRendererTypes{Image, RawImage, Text, EmojiText, SrpGraphic, UIBlock};
  static constexpr KindSet requireRectTransformTypes{Image, RawImage, Text, EmojiText, Canvas, CanvasScaler};

  static constexpr int pixelPixelsPerUnit = 100;
  /// Set by the font service once it has loaded.
  static inline Ref<Font> defaultFont;

  /// What a graphic without a texture draws with.
  static Texture& DefaultWhiteTexture();
  /// The start-up root gives these three their shaders.
  static Material& DefaultMaterial();
  static Material& DefaultWhiteMaterial();
  static Material& DefaultFontMaterial();

  static constexpr bool IsRequireCanvasRenderer(ComType kind) { return requireCanvasRendererTypes.Has(kind); }
  static constexpr bool IsRequireRectTransform(ComType kind) { return requireRectTransformTypes.Has(kind); }

  static constexpr int CalcComponentGroupId(std::initializer_list<ComType> kinds) {
    int group = 0;
    for (ComType kind : kinds) group |= ComponentTypeMask(kind);
    return group;
  }
  /// The group of the components that the object carries now.
  static int CalcComponentGroupId(const SceneObject& object);
  /// The group of a stored block; 0, with a logged error, when the blob is not loaded.
  static int GetComponentGroupId(int rguiDataId, int comblockId);

  /// Calls `visit(ComType)` for each kind of the group, in ascending order.
  template <class Visit>
  static void ForEachComType(int componentGroupId, Visit&& visit) {
    for (size_t i = 0; i < kMirrorKindCount; ++i) {
      if (componentGroupId >> i & 1) visit(static_cast<ComType>(i));
    }
  }

  /// The class that a kind mirrors; null if it mirrors none or is not registered.
  static const Type* GetEngineComponentType(ComType kind);
  /// The kind that mirrors exactly this class.
  static std::optional<ComType> TryConvertEngineComToRGUICom(const Type& type);
  static bool IsEngineComponentType(const Type& type) { return TryConvertEngineComToRGUICom(type).has_value(); }
};

}  // namespace Quorvel
