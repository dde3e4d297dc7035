#pragma once

#include "platform/assets/asset.h"
#include "platform/assets/fields/fields.h"
#include "platform/objects/component.h"

// Content may hold these, for the tools that prepare it. The client only has to be able to load them.
namespace Quorvel {

/// The assets of the novice stage.
class WebGLXinshouAssets : public Asset {
  ENGINE_OBJECT(WebGLXinshouAssets, Asset);

 public:
  struct AssetItem {
    std::string path;
    std::string guid;
    /// Used while a character is created.
    bool chuangjue = false;
    int32_t profFlag = 0;
    int32_t sexFlag = 0;
    int32_t level = 0;

    void Describe(Fields& f) {
      f.Field("path", path);
      f.Field("guid", guid);
      f.Field("chuangjue", chuangjue);
      f.Field("profFlag", profFlag);
      f.Field("sexFlag", sexFlag);
      f.Field("level", level);
    }
  };

  void Describe(Fields& f) override {
    f.Field("isUseCollect", isUseCollect);
    f.Field("xinshouRoleLevel", xinshouRoleLevel);
    f.Field("assetList", assetList);
  }

  bool isUseCollect = false;
  int32_t xinshouRoleLevel = 20;
  std::vector<AssetItem> assetList;
};

class MaterialDatasSetting : public Asset {
  ENGINE_OBJECT(MaterialDatasSetting, Asset);
};

class AnimatorBoneOptimizer : public Component {
  ENGINE_OBJECT(AnimatorBoneOptimizer, Component);
};

}  // namespace Quorvel
