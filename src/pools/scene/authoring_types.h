#pragma once

#include <map>
#include <set>

#include "platform/assets/asset.h"
#include "platform/assets/fields/fields.h"
#include "platform/canvas/sprite.h"
#include "platform/objects/component.h"

// Content may hold these, for the tools that prepare it. The client only has to be able to load them.
namespace Quorvel {

namespace AuthoringFields {

/// A table stored as a list of {key, value} records, in key order.
template <class Value>
void Table(Fields& f, std::string_view name, std::map<std::string, Value>& table) {
  std::vector<std::pair<std::string, Value>> entries(table.begin(), table.end());
  f.Array(name, entries, [&f](std::pair<std::string, Value>& entry) {
    f.Record({}, [&] {
      f.Field("key", entry.first);
      f.Field("value", entry.second);
    });
  });
  if (f.IsReading()) table = {std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end())};
}

/// A set stored as a list.
template <class T>
void Set(Fields& f, std::string_view name, std::set<Ref<T>>& set) {
  std::vector<Ref<T>> items(set.begin(), set.end());
  f.Field(name, items);
  if (f.IsReading()) set = {items.begin(), items.end()};
}

}  // namespace AuthoringFields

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
    AuthoringFields::Table(f, "assetDic", assetDic);
  }

  bool isUseCollect = false;
  int32_t xinshouRoleLevel = 20;
  std::vector<AssetItem> assetList;
  std::map<std::string, AssetItem> assetDic;
};

/// The alias atlases as they were collected. The alias table in use comes with the start-up configuration.
class WebGLAliasAtlasData : public Asset {
  ENGINE_OBJECT(WebGLAliasAtlasData, Asset);

 public:
  struct AliasAtlasItem {
    std::string aliasAtlasName;
    bool isUseCollect = false;
    int32_t xinshouRoleLevel = 100;
    std::vector<Ref<Sprite>> spriteList;
    std::set<Ref<Sprite>> spriteSet;

    void Describe(Fields& f) {
      f.Field("aliasAtlasName", aliasAtlasName);
      f.Field("isUseCollect", isUseCollect);
      f.Field("xinshouRoleLevel", xinshouRoleLevel);
      f.Field("spriteList", spriteList);
      AuthoringFields::Set(f, "spriteSet", spriteSet);
    }
  };

  void Describe(Fields& f) override { f.Field("aliasAtlasList", aliasAtlasList); }

  std::vector<AliasAtlasItem> aliasAtlasList;
};

class MaterialDatasSetting : public Asset {
  ENGINE_OBJECT(MaterialDatasSetting, Asset);
};

class AnimatorBoneOptimizer : public Component {
  ENGINE_OBJECT(AnimatorBoneOptimizer, Component);
};

}  // namespace Quorvel
