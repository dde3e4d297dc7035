#pragma once

#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/objects/behaviour.h"

namespace Engine {

class CanvasScaler;
class RawImage;

/// Has the root canvas of its object scale the interface by the screen's height when the screen is wider than the
/// scaler's reference resolution, and by its width otherwise. It adapts once, when it starts.
class ResolutionAdapter : public Behaviour {
  ENGINE_OBJECT(ResolutionAdapter, Behaviour);

 public:
  void AdaptResolution();

 protected:
  void OnStart() override;

 private:
  Ref<CanvasScaler> scaler_;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};

/// Keeps a full-screen picture covering its area with its aspect kept. Unless `is_limit_scale`, the picture is never
/// shown smaller than itself.
class ResolutionImageAdapter : public Behaviour {
  ENGINE_OBJECT(ResolutionImageAdapter, Behaviour);

 public:
  void AdaptResolution();

  void Describe(Fields& f) override;

  Ref<RawImage> rawimage;
  bool is_limit_scale = false;

 protected:
  void OnStart() override;
  void OnUpdate() override { AdaptResolution(); }
};

/// Marks a window whose children are put on whole pixels; it has no behaviour of its own.
class UIReAdjustLocalPosToInt : public Component {
  ENGINE_OBJECT(UIReAdjustLocalPosToInt, Component);
};

/// Names the panel object of a window template; it has no behaviour of its own.
class UIPrefabPanel : public Component {
  ENGINE_OBJECT(UIPrefabPanel, Component);

 public:
  void Describe(Fields& f) override;

  Ref<SceneObject> panel;
};

/// Pairs each folder of window templates with the folder of the atlases that they may use, for the content tools that
/// check a window's atlas dependencies. The client only keeps it.
class UIBundleDependChecker : public Asset {
  ENGINE_OBJECT(UIBundleDependChecker, Asset);

 public:
  struct UIDependItem {
    void Describe(Fields& f);

    /// Folders of the content, by path.
    std::string prefabFloder;
    std::string atlasFloder;
  };

  void Describe(Fields& f) override;

  std::vector<UIDependItem> list;
};

}  // namespace Engine
