#pragma once

#include <span>

#include "entity/components/rgui_com.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/canvas/sprite_renderer.h"
#include "platform/graphics/scene/renderer.h"

namespace Quorvel {

/// A mesh filter stores nothing: its mesh comes from a mesh attachment.
struct MeshFilterItem {
  static constexpr std::string_view kPoolName = "RGUIMeshFilterComDataPool";

  void Describe(RecordFields& /*f*/) {}
  void ToClassic(ClassicNode& node) const;
};

struct MeshRendererItem {
  static constexpr std::string_view kPoolName = "RGUIMeshRendererDatas";

  ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
  uint32_t renderingLayerMask = 1;
  int16_t sortingOrder = 0;

  void Describe(RecordFields& f);
  void ApplyTo(MeshRenderer& renderer) const;
  void ToClassic(ClassicNode& node) const;
};

/// Its mesh and materials come from attachments; the bones are nodes of the same tree.
struct SkinnedMeshRendererItem {
  static constexpr std::string_view kPoolName = "RGUISkinnedMeshRendererComDataPool";

  ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
  uint32_t renderingLayerMask = 1;
  LinkId rootBoneLinkID = kNoLink;
  SkinQuality quality = SkinQuality::Auto;
  Vector3 center;
  Vector3 extent;
  /// In bone order.
  std::vector<LinkId> bonesID;

  void Describe(RecordFields& f);
  void ApplyTo(SkinnedMeshRenderer& renderer) const;
  void ToClassic(ClassicNode& node) const;
};

/// Its sprite comes from a sprite attachment.
struct SpriteRendererItem {
  static constexpr std::string_view kPoolName = "RGUISpriteRendererComDataPool";

  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  SpriteSortPoint spriteSortPoint = SpriteSortPoint::Center;
  int16_t orderInLayer = 0;

  void Describe(RecordFields& f);
  void ApplyTo(SpriteRenderer& renderer) const;
  void ToClassic(ClassicNode& node) const;
};

/// Holds the pooled object's mesh filter, and takes its mesh away when the object goes back to the pool.
class RGUIMeshFilter final : public RGUICom {
  ENGINE_OBJECT(RGUIMeshFilter, RGUICom);

 public:
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void Release() override;
  Component* GetComponent() const override { return meshFilter_.Get(); }
  void RetakeComponent() override {
    if (meshFilter_.IsSet()) meshFilter_ = GetGameObject()->GetComponent<MeshFilter>();
  }

 private:
  Ref<MeshFilter> meshFilter_;
};

/// Sets the pooled object's mesh renderer as the record says, or back to its defaults. Its materials come from a
/// material attachment, and go at destroy with whatever copies were made of them.
class RGUIMeshRenderer final : public RGUICom {
  ENGINE_OBJECT(RGUIMeshRenderer, RGUICom);

 public:
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void OnDestroyInNodeTree() override;
  void Release() override;
  Component* GetComponent() const override { return renderer_.Get(); }
  void RetakeComponent() override {
    if (renderer_.IsSet()) renderer_ = GetGameObject()->GetComponent<MeshRenderer>();
  }

 private:
  void TakeRenderer();

  Ref<MeshRenderer> renderer_;
};

/// Sets the pooled object's skinned mesh renderer and, at the link, hands it the transforms of its bone nodes.
class RGUISkinnedMeshRenderer final : public RGUICom {
  ENGINE_OBJECT(RGUISkinnedMeshRenderer, RGUICom);

 public:
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void Release() override;
  Component* GetComponent() const override { return renderer_.Get(); }
  void RetakeComponent() override {
    if (renderer_.IsSet()) renderer_ = GetGameObject()->GetComponent<SkinnedMeshRenderer>();
  }

  /// A scratch list of `count` slots, shared by every renderer of that many bones, which the renderer copies from. It
  /// lasts for the program.
  static std::vector<Transform*>& GetUseBonesArray(size_t count);

  LinkId RootBoneLinkID() const { return rootBoneLinkID_; }
  std::span<const LinkId> BonesID() const { return bonesID_; }

 private:
  void TakeRenderer(bool enabled);

  Ref<SkinnedMeshRenderer> renderer_;
  LinkId rootBoneLinkID_ = kNoLink;
  std::span<const LinkId> bonesID_;
};

/// Sets the pooled object's sprite renderer, or back to a plain white sprite.
class RGUISpriteRenderer final : public RGUICom {
  ENGINE_OBJECT(RGUISpriteRenderer, RGUICom);

 public:
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void OnDestroyInNodeTree() override;
  void Release() override;
  Component* GetComponent() const override { return renderer_.Get(); }
  void RetakeComponent() override {
    if (renderer_.IsSet()) renderer_ = GetGameObject()->GetComponent<SpriteRenderer>();
  }

 private:
  Ref<SpriteRenderer> renderer_;
};

/// What every renderer mirror does with its renderer when the node is destroyed and when it goes back to the pool.
void ForgetRendererMaterials(Renderer* renderer);
void ShowRendererAgain(Renderer* renderer);

}  // namespace Quorvel
