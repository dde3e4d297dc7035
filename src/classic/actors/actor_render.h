#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/objects/behaviour.h"
#include "render/actors/actor_render_core.h"

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

class ActorAnimController;
class ClassicNode;
struct ActorRenderItem;
class GameObjectAttach;
class MaterialAttach;
class MeshAttach;

/// The render component on every classic actor model's root: characters, mounts and the parts of a change of skin.
/// The algorithm is ActorRenderCore's, the same as the entity actor's; this shell holds what the template stores and
/// follows the engine's hooks. Node and bone lookups serve mounts, attachments and changes of skin.
class ActorRender final : public Behaviour, public ActorRenderCore {
  ENGINE_OBJECT(ActorRender, Behaviour);

 public:
  ActorRender();

  void Describe(Fields& f) override;
  /// The classic form of an entity actor's record, for packed templates.
  static void ToClassic(const ActorRenderItem& item, ClassicNode& node);

  SceneObject* GetGameObject() const override { return &GetObject(); }
  using ActorRenderCore::GetAttach;
  void GetAttach(MeshAttach*& meshAttach, MaterialAttach*& materialAttach) const;

  /// What a pooled actor does before it goes back: quality -1 until the next frame, no tint, effect or occlusion.
  void Clear();
  void SetAnimatorIsInUI(bool isInUI);
  void SetAnimatorIsAlwaysAnimate(bool isAlwaysAnimate);
  /// Without a controller the callback runs at once.
  void PreActiveAnimationClip(const std::string& clipName, bool isForceRenderingOff, std::function<void()> callback);
  /// The controller on the same object, looked up while none is found.
  ActorAnimController* actorAnimController();
  bool HasAnimController() override { return actorAnimController(); }

  /// The names of the bones of the first skinned renderer on the actor or an active object below it; built once.
  const std::vector<std::string>& TryGetBonesNameList();
  /// The effect attachments below the actor, collected on first use.
  std::span<const Ref<GameObjectAttach>> GetAllAttachEffects();

  // Stored with the template, beside renderList and nodeArray.
  Ref<MaterialAttach> materialAttach;
  Ref<MeshAttach> meshAttach;

 protected:
  IMaterialAttach* MaterialAttachOf() const override;
  MeshAttachLogic* MeshAttachOf() const override;
  std::unique_ptr<IActorRenderEffect> CreateRenderEffect(ActoRenderEffectType type) override;
  std::string_view ActorName() const override { return Name(); }
  void OnMainRoleChanged(bool isMainRole) override;
  void ApplyAttachEffects(bool isDisable, int effectQualityLevel) override;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnDestroy() override;

  /// Whether the materials were taken by id when it woke, and so are given back.
  bool isMaterialsResolved_ = false;
  std::vector<std::string> bonesNameList_;
  bool isBonesNameListBuilt_ = false;
  std::vector<Ref<GameObjectAttach>> allAttachEffects_;
  bool isAttachEffectsCollected_ = false;
  Ref<ActorAnimController> m_actorAnimController;
};

/// The scripts' ActorRender and ActorFadeout.
void BindActorRender(ScriptModule& globals);

}  // namespace Quorvel
