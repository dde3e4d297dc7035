#pragma once

#include "entity/components/rgui_com.h"
#include "platform/objects/component.h"

namespace Engine {
class CanvasGroup;
}

namespace Quorvel {

/// How fast a tree is made, which the entity runtime reads from the tree's creation flags.
enum class CreateSpeedType : int32_t { Normal, SpeedX2, SpeedX3 };
/// How a tree shows once it is made: at once, hidden until the scripts show it, or fading in.
enum class ApperaType : int32_t { Normal, AlphaHide, FadeIn };

struct AsyncCreatePolicyItem {
  static constexpr std::string_view kPoolName = "RGUIAsyncCreatePolicyDataPool";

  CreateSpeedType createSpeedType = CreateSpeedType::Normal;
  ApperaType appearType = ApperaType::Normal;
  float fadeInTime = 0;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// On the root of a tree that is made over several frames: shows it at once, hides it, or fades it in by the clock
/// through the node's canvas group. The fade runs from awake, and only while the component is active and enabled.
class RGUIAsyncCreatePolicy final : public RGUICom {
  ENGINE_OBJECT(RGUIAsyncCreatePolicy, RGUICom);

 public:
  /// Given for a record whose fade-in time is not positive.
  static constexpr float kDefaultFadeInTime = 0.5f;

  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;
  void GetInspectorInfo(CreateSpeedType& speed, ApperaType& appear, float& time) const;

  CreateSpeedType createSpeedType = CreateSpeedType::Normal;
  ApperaType apperType = ApperaType::Normal;
  float fadeInTime = 0;
  Ref<CanvasGroup> canvasGroup;
  /// The frame time of the awake.
  float appearTime = 0;
};

/// The same policy on a plain object, for trees built without entity data. It only holds the settings.
class AsyncCreatePolicy final : public Component {
  ENGINE_OBJECT(AsyncCreatePolicy, Component);

 public:
  void Describe(Fields& f) override;

  CreateSpeedType createSpeedType = CreateSpeedType::Normal;
  ApperaType apperType = ApperaType::Normal;
  float fadeInTime = RGUIAsyncCreatePolicy::kDefaultFadeInTime;
};

}  // namespace Quorvel
