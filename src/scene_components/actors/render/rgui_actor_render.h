#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entity/components/rgui_com.h"
#include "render/actors/actor_render_core.h"

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

class RGUIActorAnimController;
class RGUIGameObjecAttach;
class RGUIMaterialAttach;
class RGUIMeshAttach;

struct ActorRenderItem {
  struct RendererItem {
    LinkId rendererLinkId = kNoLink;
    int32_t pbrMaterialId = 0;
    int32_t uiMaterialId = 0;
  };

  LinkId meshAttachLinkId = kNoLink;
  LinkId materialAttachLinkId = kNoLink;
  std::vector<LinkId> nodeArrayLinkIds;
  std::vector<RendererItem> rendererItems;
  /// For each bone of this part's skinned mesh, its index in the change of skin's shared bone list.
  std::vector<uint16_t> bonesID;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;

  /// The classic layer's form of the record, which it sets when it registers its types.
  static inline void (*toClassic)(const ActorRenderItem& item, ClassicNode& node) = nullptr;
};

/// The rendering component of an actor built from entity data: its renderers with their two table materials, bound to
/// the mesh and material attachments of linked nodes, and the actor's render controls for the scripts. The algorithm
/// is ActorRenderCore's; this shell links the nodes and follows the node tree's life cycle.
class RGUIActorRender final : public RGUICom, public ActorRenderCore {
  ENGINE_OBJECT(RGUIActorRender, RGUICom);

 public:
  RGUIActorRender() = default;

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  SceneObject* GetGameObject() const override { return RGUICom::GetGameObject(); }
  using ActorRenderCore::GetAttach;
  void GetAttach(RGUIMeshAttach*& meshAttach, RGUIMaterialAttach*& materialAttach) const;

  /// What a pooled actor does before it goes back: quality -1 until the next frame, no tint, effect or occlusion.
  void Clear();
  void SetAnimatorIsInUI(bool isInUI);
  void SetAnimatorIsAlwaysAnimate(bool isAlwaysAnimate);
  /// Without a controller the callback runs at once.
  void PreActiveAnimationClip(const std::string& clipName, bool isForceRenderingOff, std::function<void()> callback);
  /// The node's controller, looked up while none is cached.
  RGUIActorAnimController* actorAnimController();
  bool HasAnimController() override { return actorAnimController(); }

  /// From the record; shared with it.
  std::span<const uint16_t> BonesID() const { return bonesID_; }

  // The record's fields and the linked attachments, which the scripts also set. A set list of named nodes is this
  // component's own until Release; links are resolved again only when the node tree is linked.
  LinkId MeshAttachLinkId() const { return meshAttachLinkId_; }
  void SetMeshAttachLinkId(LinkId link) { meshAttachLinkId_ = link; }
  LinkId MaterialAttachLinkId() const { return materialAttachLinkId_; }
  void SetMaterialAttachLinkId(LinkId link) { materialAttachLinkId_ = link; }
  std::span<const LinkId> NodeArrayLinkIds() const { return nodeArrayLinkIds_; }
  void SetNodeArrayLinkIds(std::vector<LinkId> links);
  void SetMaterialAttach(RGUIMaterialAttach* attach);
  void SetMeshAttach(RGUIMeshAttach* attach);

 protected:
  IMaterialAttach* MaterialAttachOf() const override;
  MeshAttachLogic* MeshAttachOf() const override;
  std::unique_ptr<IActorRenderEffect> CreateRenderEffect(ActoRenderEffectType type) override;
  std::string_view ActorName() const override;
  void OnMainRoleChanged(bool isMainRole) override;
  void ApplyAttachEffects(bool isDisable, int effectQualityLevel) override;

 private:
  LinkId meshAttachLinkId_ = 0;
  LinkId materialAttachLinkId_ = 0;
  std::span<const LinkId> nodeArrayLinkIds_;
  /// Holds a list that a script set, which nodeArrayLinkIds_ then shows.
  std::vector<LinkId> ownNodeArrayLinkIds_;
  std::span<const uint16_t> bonesID_;
  /// The link of each renderer item, in the same order as renderList.
  std::vector<LinkId> renderLinkList_;
  Ref<RGUIMaterialAttach> materialAttach_;
  Ref<RGUIMeshAttach> meshAttach_;
  std::vector<Ref<RGUIGameObjecAttach>> allAttachEffects_;
  bool isAttachEffectsCollected_ = false;
  Ref<RGUIActorAnimController> m_actorAnimController;
};

/// The scripts' RGUIActorRender.
void BindRGUIActorRender(ScriptModule& m);

}  // namespace Quorvel
