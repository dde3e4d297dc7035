#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/containers/object_pool.h"
#include "platform/objects/object.h"
#include "profiling/base_profile.h"
#include "profiling/profiles/rendering/effect_profiles.h"
#include "profiling/reports/table_report.h"

namespace Engine {
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Quorvel {

class IActorRender;

/// One row a skinned renderer position of an asset (or, for objects of unknown asset, of an object name): the
/// triangles of its last mesh seen at each level of detail, how long the objects of that asset were active, and a cost
/// figure of both. Fed by the actors' and the effects' enables, disables and destroys.
class WebGLSkinProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLSkinProfile;

  /// One tracked object. Objects are known by the handle of one life, so an item never reaches an object, effect or
  /// actor renderer that has gone.
  struct GoItem {
    bool isActive = false;
    std::string abName;
    std::string assetName;
    Engine::Handle go;
    EffectHandle effect;
    Engine::Handle actorRender;
    float lastEnableTime = 0;
    float totalActiveTime = 0;
  };
  struct SkinRecordItem {
    std::string name;
    float totalActiveTime = 0;
    std::string meshName;
    int32_t triangleCount = 0;
    int32_t triangleCountLod1 = 0;
    int32_t triangleCountLod2 = 0;
  };

  WebGLSkinProfile();

  void Start() override { isOpen = true; }
  void Stop(ProfileCallback callback) override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLSkinProfile"; }

  void OnEffectEnable(ISrpEffect& effect);
  void OnEffectDisable(ISrpEffect& effect);
  void OnEffectDestroy(ISrpEffect& effect);
  void OnActorRenderEnable(IActorRender& actorRender);
  void OnActorRenderDisable(IActorRender& actorRender);
  void OnActorRenderDestroy(IActorRender& actorRender);

  /// Brings the live items' time up to date, folds them into the records and writes the table.
  std::string BuildReport();
  size_t LiveItems() const { return goDic.size(); }

 private:
  void Enable(SceneObject* go, ISrpEffect* effect, IActorRender* actorRender);
  void Disable(SceneObject* go);
  void Destroy(SceneObject* go);
  static void EndSpan(GoItem& item, float now);
  static void TryCalcAbAssetName(GoItem& item);
  void CalcSkins(GoItem& item);
  static void GetSkinnedMeshRenderers(const GoItem& item, std::vector<SkinnedMeshRenderer*>& renderers);

  /// A tracked object's item, and when it was first enabled: a report folds them in that order.
  struct Tracked {
    GoItem* item = nullptr;
    uint64_t order = 0;
  };

  ObjectPool<GoItem> goItemPool;
  bool isOpen = false;
  uint64_t nextOrder = 0;
  std::unordered_map<uint64_t, Tracked> goDic;
  FirstSeenMap<std::vector<SkinRecordItem>> skinRecordsDic;
};

}  // namespace Quorvel
