#pragma once

#include <string>
#include <vector>

#include "render/core/settings/quality_setting.h"

namespace Quorvel {

/// The bits of an effect's or a scene's asset mask.
namespace AssetMaskFlag {
inline constexpr int32_t Default = 1;
/// Shown in the interface, and never optimised.
inline constexpr int32_t UI = 2;
/// Keeps its renderers' sorting order.
inline constexpr int32_t Scene = 4;
/// Needs the depth texture.
inline constexpr int32_t SoftParticle = 8;
}  // namespace AssetMaskFlag

struct EffectSetting {
  struct CullingItem {
    void Describe(Fields& f);

    int32_t assetMask = AssetMaskFlag::Default;
    /// Nearer than this, nothing is too small.
    float cullingNear = 30;
    float screenSizeCulling = 0.1f;
  };

  struct QualityLodItem {
    void Describe(Fields& f);

    int32_t assetMask = AssetMaskFlag::Default;
    /// It applies beyond this distance.
    float distance = 0;
    SRPQualityLevel QualityLevel = SRPQualityLevel::Perfect;
  };

  void Describe(Fields& f);

  bool isDirty = false;
  int32_t budgetPerFrame = 10000;
  bool useOrder = false;
  bool useCulling = false;
  bool useQualityLod = false;
  std::vector<CullingItem> cullings;
  std::vector<QualityLodItem> qualityLods;
};

enum class ActorLodFlag : int32_t { Auto, Low };

/// The budgets and switches of the modules that thin a scene out.
class ModulesSetting : public Asset {
  ENGINE_OBJECT(ModulesSetting, Asset);

 public:
  void MarkDirty() { effect.isDirty = actorSetting.isDirty = true; }
  void Describe(Fields& f) override;

  /// A note for whoever edits the asset.
  std::string desc = "放置各项目组的通用功能模块设置，这些模块一般不处理业务逻辑, 只对性能优化或资源检测负责";
  std::vector<std::string> assetMaskNames;
  struct {
    bool useBoundsCpuCulling = true;
    int32_t budgetPerFrame = 10000;
  } boundsCPUCulling;
  EffectSetting effect;
  struct {
    int32_t qualityLodBias = 0;
    int32_t maxLoopParticleCount = 100;
    int32_t maxParticleCount = 1000;
    bool useParticleAvageSizeCulling = false;
    int32_t avageSizeCountLimit = 3;
    int32_t avageSizeCalceSizeLimit = 20;
    float avageSizePercent = 1;
    bool useDynaimcSimulationSpeed = false;
  } webGLEffect;
  struct {
    bool useBoundsCulling = true;
    int32_t budgetPerFrame = 10000;
  } sceneObjBoundsCullingSetting;
  struct {
    bool isDirty = false;
    bool useActorLod = true;
    float screenSizeFactor = 1;
    float minDistance = 10;
    ActorLodFlag flag = ActorLodFlag::Auto;
    int32_t budgetPerFrame = 1000;
  } actorSetting;
  struct {
    bool useDynaimcResoluction = false;
    bool useAutoScaleInCameraMove = false;
    float autoScaleMin = 0.7f;
    float autoScaleSpeed = 0.01f;
    float autoResumeSpeed = 0.1f;
  } dynamicResoluction;
};

}  // namespace Quorvel
