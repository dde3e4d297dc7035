#pragma once

#include <string>

#include "entity/components/rgui_com.h"
#include "scene_components/attachments/game_object_attach_core.h"

namespace Quorvel {

class ClassicNode;

struct GameObjAttachItem {
  static constexpr std::string_view kPoolName = "RGUIGameObjectAttachComDataPool";

  int32_t bundleNameStrId = 0;
  int32_t assetNameStrId = 0;
  float delayTime = 0;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const {
    if (toClassic) toClassic(*this, node);
  }
  /// The classic anchor, which the classic layer fills in.
  static inline void (*toClassic)(const GameObjAttachItem& item, ClassicNode& node) = nullptr;
};

/// Makes an object from a template under its node, a while after it is enabled, and lets it go again when it is
/// disabled, when effects are switched off or when the object is not to be drawn. It holds at most one object. A second
/// enable within the delay starts the wait again. The algorithm is GameObjectAttachCore's.
class RGUIGameObjecAttach final : public RGUICom, public GameObjectAttachCore {
  ENGINE_OBJECT(RGUIGameObjecAttach, RGUICom);

 public:
  void Release() override;
  void ReadInPool(int index) override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;

  void OnLoadComplete(SceneObject* /*object*/) {}
  void GetInspectorInfo(InspectorRows& rows) const override;

  std::string bundleName;
  std::string assetName;

 protected:
  const std::string& BundleName() override { return bundleName; }
  const std::string& AssetName() override { return assetName; }
  void SetNames(std::string_view bundle, std::string_view asset) override;
  Transform* AttachParent() const override { return GetNode()->transform.Get(); }
  void ScheduleLoad(float delay) override;

 private:
  /// When to make the object; 0 for never.
  float timeStamp_ = 0;
};

}  // namespace Quorvel
