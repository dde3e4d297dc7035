#pragma once

#include <map>

#include "entity/components/rgui_com.h"
#include "scene_components/actors/animation/actor_anim_control.h"

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

class ClassicNode;
class RGUIActorRender;

struct RGUIActorAnimControllerItem {
  LinkId animatorLinkId = -1;
  int32_t settingId = -1;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const {
    if (toClassic) toClassic(*this, node);
  }
  /// The classic form, which the classic layer fills in.
  static inline void (*toClassic)(const RGUIActorAnimControllerItem& item, ClassicNode& node) = nullptr;
};

/// The settings of the actors of one entity data blob, shared by every actor made from it that names the same id.
class RGUIActorAnimControllerSettings {
 public:
  /// The blob's setting `id`, made on first use; its override controller follows `animator`'s controller each call.
  static ActorAnimControllerSetting* GetSetting(const RGUIData* rguiData, int rguiDataId, int id, Animator* animator);
  /// Forgets every setting and gives no clip back: the pools are emptied by the same stop.
  static void OnGameStop();

  /// By blob id and setting id: a blob's ids never meet another blob's.
  using Key = std::pair<int, int>;
  static inline std::map<Key, Ref<ActorAnimControllerSetting>> lookup;

 private:
  static ActorAnimControllerSetting* MakeSetting(const RGUIData* rguiData, int id);
};

/// Drives the animator of a linked node through the blob's shared controller setting, swapping the stand-by clips for
/// the full ones as states need them, and keeps the actor hidden while it has nothing to play.
class RGUIActorAnimController final : public RGUICom, public ActorAnimControlFace {
  ENGINE_OBJECT(RGUIActorAnimController, RGUICom);

 public:
  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  // What the actor render and the scripts call, beside the shared ones.
  void SetLoadPriority(LoadPriority priority) override { control_.SetLoadPriority(priority); }
  void PreActiveClip(std::string_view clipNameStr, bool isForceRenderingOff, ActorAnimControl::Callback callback);

  LinkId animatorLinkId = -1;
  int settingId = 0;
  Ref<RGUIActorRender> actorRender;

 private:
  void TryInitialize();
  void TryDestroy();
  void ApplyRenderingOff(ActorAnimControl::RenderingOff off);
};

/// The entity runtime's initialised actor controllers, by animator; the actor state behaviour reaches them here.
class RGUIActorAnimControllers {
 public:
  static ActorAnimControllerTable& Table();
  static void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layerIndex);
  static void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layerIndex);
};

void RegisterActorAnimControllerKinds();
void BindActorAnimController(Engine::ScriptModule& globals);

}  // namespace Quorvel
