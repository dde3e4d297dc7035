#pragma once

#include "entity/components/rgui_com.h"
#include "hosts/audio/timed_sound.h"
#include "platform/graphics/scene/camera.h"
#include "platform/timeline/playable_director.h"

namespace Quorvel {

struct BillboardItem {
  static constexpr std::string_view kPoolName = "RGUIBillboardComDataPool";
  enum class Axis : uint8_t { up, billboard };
  Axis axis = Axis::up;
  void Describe(RecordFields& f);
};

/// Turns its node to face the camera, about the vertical axis only or fully.
class RGUIBillboard final : public RGUICom {
  ENGINE_OBJECT(RGUIBillboard, RGUICom);

 public:
  using Axis = BillboardItem::Axis;
  /// The negated forward direction of the camera, flattened first for `up`; zero when that is no direction.
  static Vector3 GetAxis(Axis axis, const Camera* camera);

  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override;
  void Release() override;

  Axis axis = Axis::up;
  /// Used in place of the main camera when set.
  Ref<Camera> cam;
  /// Skips the turning while true.
  bool isInRenderer = false;
};

struct LookTargetItem {
  static constexpr std::string_view kPoolName = "RGUILookTargetComDataPool";
  LinkId targetID = kNoLink;
  void Describe(RecordFields& f);
};
struct LookAtConstraintItem : LookTargetItem {
  static constexpr std::string_view kPoolName = "RGUILookAtConstraintComDataPool";
};

/// Holds a linked target node.
class RGUILookTarget : public RGUICom {
  ENGINE_OBJECT(RGUILookTarget, RGUICom);

 public:
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void Release() override;
  RGUINode* Target() const { return target_.Get(); }

 protected:
  LinkId targetID_ = kNoLink;
  Ref<RGUINode> target_;
};

/// Turns its node towards a linked target when linked and in every late pass.
class RGUILookAtConstraint final : public RGUILookTarget {
  ENGINE_OBJECT(RGUILookAtConstraint, RGUILookTarget);

 public:
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnLateUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  void Look();
};

struct PlayableDirectorItem {
  static constexpr std::string_view kPoolName = "RGUIPlayableDirectorComDataPool";
  DirectorUpdateMode updateMode = DirectorUpdateMode::GameTime;
  bool playOnAwake = true;
  DirectorWrapMode wrapMode = DirectorWrapMode::None;
  float initialTime = 0;
  void Describe(RecordFields& f);
  void ApplyTo(PlayableDirector& director) const;
  void ToClassic(ClassicNode& node) const;
};

/// The pooled object's timeline director, set up from the record; its timeline comes from a timeline attachment.
class RGUIPlayableDirector final : public RGUICom {
  ENGINE_OBJECT(RGUIPlayableDirector, RGUICom);

 public:
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void Release() override { director_ = nullptr; }
  Component* GetComponent() const override { return director_.Get(); }
  void RetakeComponent() override {
    if (director_.IsSet()) director_ = GetGameObject()->GetComponent<PlayableDirector>();
  }

 private:
  Ref<PlayableDirector> director_;
};

struct WebGLWXAudioSourceDataItem {
  static constexpr std::string_view kPoolName = "RGUIWebGLWXAudioSourceComDataPool";
  std::string_view path;
  bool isLoop = false;
  float startTime = 0;
  float endTime = 0;
  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Plays a sound through the bridge's audio slots while the node is enabled, optionally delayed and cut off.
class RGUIWebGLWXAudioSource final : public RGUICom {
  ENGINE_OBJECT(RGUIWebGLWXAudioSource, RGUICom);

 public:
  RGUIWebGLWXAudioSource() {
    sound_.play = &PlayAudioClip;
    sound_.stop = &StopAudioClip;
  }

  /// Through the bridge, which may play on another player than the host's own; none while the bridge has no player.
  static WebGLBridge::AudioHandle PlayAudioClip(const std::string& path, bool isLoop,
                                                std::function<void()> playEndCallback);
  static void StopAudioClip(const WebGLBridge::AudioHandle& handle);

  void ReadInPool(int index) override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override { sound_.Update(); }
  void Release() override;
  const TimedSound& Sound() const { return sound_; }

 private:
  TimedSound sound_;
};

}  // namespace Quorvel
