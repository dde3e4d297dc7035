/*
 * Declares the entity forms of three screen followers, each with the pool record that it is read
 * from. The components hold little themselves: they pass node-tree events to a core from
 * screen_follow.h, which keeps the state and does the calculation. Those cores are public, since
 * the script bindings reach them by member name.
 */
#pragma once

#include "entity/components/rgui_com.h"
#include "scene_components/cameras/followers/screen_follow.h"

namespace Quorvel {

// Its one link names the node whose canvas is used; target and camera are not stored and have to
// be set at run time.
struct UIFollowTargetItem {
  static constexpr std::string_view kPoolName = "RGUIUIFollowTargetComDataPool";
  LinkId canvasLinkId = kNoLink;
  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Keeps its element at the screen position of a world target.
class RGUIUIFollowTarget final : public RGUICom {
  ENGINE_OBJECT(RGUIUIFollowTarget, RGUICom);

 public:
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnLateUpdate() override { follow.SyncPosition(); }
  void Release() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  // The member name matters: the binding templates use `follow` in this class and in the classic
  // one.
  FollowTargetCore follow;

 private:
  // Kept from ReadInPool until OnLinkInNodeTree, where it is resolved.
  LinkId canvasLinkId_ = kNoLink;
};

// Unlike the follow-target record, this one stores links for target and camera too, so a follower
// can work without being set up by script.
struct UIFightSceneFollowItem {
  static constexpr std::string_view kPoolName = "RGUIUIFightSceneFollowComDataPool";
  LinkId targetLinkId = kNoLink;
  LinkId gameCameraLinkId = kNoLink;
  LinkId canvasLinkId = kNoLink;
  void Describe(RecordFields& f);
};

/// Keeps its element over a target that a separate fight-scene camera sees.
class RGUIUIFightSceneFollow final : public RGUICom {
  ENGINE_OBJECT(RGUIUIFightSceneFollow, RGUICom);

 public:
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnLateUpdate() override { follow.SyncPosition(); }
  void Release() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  FightSceneFollowCore follow;

 private:
  // The record itself serves as storage, so a link added to it reaches the component without
  // another member.
  UIFightSceneFollowItem links_;
};

// Holds plain numbers and no links: the followed transform has to be supplied at run time, for
// example through the script property TargetTransform.
struct UIFollowDistanceItem {
  static constexpr std::string_view kPoolName = "RGUIUIFollowDistanceComDataPool";
  float minDistance = 0;
  float maxDistance = 0;
  float fadeTime = 0;
  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Shrinks and hides its element with the distance of a world target from the main camera.
class RGUIUIFollowDistance final : public RGUICom {
  ENGINE_OBJECT(RGUIUIFollowDistance, RGUICom);

 public:
  /// Enabled components of this kind.
  static inline int totalCount = 0;

  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override;
  void Release() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  // Named `distance` as in the classic component, so that one binding template fits both.
  FollowDistanceCore distance;
};

}  // namespace Quorvel
