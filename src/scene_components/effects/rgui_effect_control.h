#pragma once

#include "entity/components/rgui_com.h"
#include "velmora/effects/effect_playback.h"

namespace Quorvel {

struct EffectControlItem {
  static constexpr std::string_view kPoolName = "RGUIEffectControlComDataPool";

  bool looping = false;
  bool noScalable = false;
  float delay = 0;
  float duration = 5;
  float fadeout = 1;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// An effect of entity data played as one (see EffectPlayback): the parts are below its node, and it steps after the
/// late updates of the entity runtime.
class RGUIEffectControl final : public RGUICom, public Velmora::EffectPlayback {
  ENGINE_OBJECT(RGUIEffectControl, RGUICom);

 public:
  RGUIEffectControl() { Release(); }

  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override { Reset(); }
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override { DropCallbacks(); }
  void OnLateUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  SceneObject* PartsRoot() override { return GetGameObject(); }
};

}  // namespace Quorvel
