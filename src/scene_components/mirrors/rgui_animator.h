#pragma once

#include <unordered_map>

#include "entity/components/rgui_animator_event_dispatcher.h"
#include "entity/components/rgui_com.h"
#include "entity/nodes/rgui_signal.h"
#include "platform/animation/animator.h"
#include "platform/script/script_module.h"
#include "velmora/animation/animator_components.h"
#include "velmora/animation/animator_events.h"

namespace Quorvel {

struct RGUIAnimatorItem {
  AssetNames controller;
  uint8_t updateMode = 0;
  uint8_t cullingMode = 0;
  /// Within the blob; kNoSharedController plays the controller asset itself.
  uint16_t controllerID = 65535;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Mirrors the animator of its object: modes from the record, and either the controller asset or an override
/// controller over it that every animator of the same blob and controller id shares.
class RGUIAnimator final : public RGUICom {
  ENGINE_OBJECT(RGUIAnimator, RGUICom);

 public:
  static constexpr int kNoSharedController = 65535;

  /// An override controller and how many animators hold it.
  struct AnimatorControllerItem {
    Ref<AnimatorOverrideController> overrideController;
    /// The hold on the base controller, given back when the override controller goes.
    Ref<RuntimeAnimatorController> baseController;
    int refCount = 0;
  };

  Animator* GetAnimator() const { return animator.Get(); }
  Component* GetComponent() const override { return animator.Get(); }
  void RetakeComponent() override {
    if (animator.IsSet()) animator = GetGameObject()->GetComponent<Animator>();
  }

  void Release() override;
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnDestroyInNodeTree() override;

  /// Forgets the shared controllers, destroying none of them.
  static void OnGameStop() { ControllerItemDic.clear(); }
  /// The cache id of a shared controller: a blob's ids never meet another blob's.
  using CacheId = std::pair<int, int>;
  static inline std::map<CacheId, AnimatorControllerItem> ControllerItemDic;

  Ref<Animator> animator;
  std::string abName;
  std::string assetName;
  int controllerID = 0;
  Ref<RuntimeAnimatorController> runtimeAnimatorController;
};

/// Routes the events that state behaviours raise to the dispatcher of the entity object that raised them.
class RGUIAnimators {
 public:
  static void Initialize();
  static void OnGameStop();
  static void OnDispatchEvent(SceneObject& object, std::string_view name, std::string_view param,
                              const AnimatorStateInfo& info);
};

/// Keeps its animator's parameters and each layer's state across a disable of its node.
class RGUIPreserveAnimatorOnDisable final : public RGUICom {
  ENGINE_OBJECT(RGUIPreserveAnimatorOnDisable, RGUICom);

 public:
  void Release() override {
    animator = nullptr;
    saved.Clear();
  }
  void OnAwakeInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnEnableInNodeTree() override;
  Animator* GetInspectorInfo() const { return animator.Get(); }
  void GetInspectorInfo(InspectorRows& rows) const override;

  Ref<Animator> animator;
  Velmora::AnimatorSnapshot saved;
};

void RegisterAnimatorKinds();
void BindAnimatorComponents(ScriptModule& globals);

}  // namespace Quorvel
