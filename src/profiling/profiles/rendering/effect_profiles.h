#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/containers/object_pool.h"
#include "platform/objects/object.h"
#include "profiling/base_profile.h"
#include "profiling/reports/table_report.h"

namespace Quorvel {

class ISrpEffect;

/// Effects are pooled objects: each is known by the handle of one life, which reads as dead once it is destroyed or
/// reused, so a profile never reaches an effect that has gone.
struct EffectHandle {
  static EffectHandle Of(ISrpEffect& effect);
  /// The effect while this life lasts, else null.
  ISrpEffect* Get() const;
  uint64_t Key() const { return handle.Key(); }

  Engine::Handle handle;
};

/// One row an effect asset: its renderers and particle systems, its overdraw weight for its size, the most instances
/// active at once, how long any was active, and whether two of its renderers share a sorting order with different
/// materials. Names are looked up in the frame after an enable, once an asset.
class WebGLEffectProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLEffectProfile;

  struct EffectItem {
    std::string abName;
    std::string assetName;
    int32_t rendererCount = 0;
    int32_t particleSystemCount = 0;
    int32_t overdraw = 0;
    int32_t activeCount = 0;
    int32_t maxActiveCount = 0;
    bool orderError = false;
    float lastEnableTime = 0;
    float totalActiveTime = 0;
  };

  void Start() override { isOpen = true; }
  void Stop(ProfileCallback callback) override;
  /// Finds the entries of the effects enabled since the last frame.
  void Update() override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLEffectProfile"; }

  void OnEffectEnable(ISrpEffect& effect);
  void OnEffectDisable(ISrpEffect& effect);
  void OnEffectDestroy(ISrpEffect& effect);

  std::string BuildReport() const;
  /// The entry of an asset, or null.
  const EffectItem* Find(std::string_view abName, std::string_view assetName) const;
  size_t KnownInstances() const { return effectDic.size(); }
  size_t WaitingInstances() const { return waitEffectSet.size(); }

 private:
  /// An instance and its asset's entry. Only an instance that raised the entry's count lowers it again.
  struct Instance {
    EffectItem* item = nullptr;
    bool counted = false;
  };

  EffectItem* TryGetEffectItem(ISrpEffect& effect);
  void CalcEffectInfo(ISrpEffect& effect, EffectItem& item);
  void CalcEffectOrderError(ISrpEffect& effect, EffectItem& item);
  static void Count(Instance& instance);
  static void Uncount(Instance& instance);

  bool isOpen = false;
  FirstSeenMap<FirstSeenMap<std::unique_ptr<EffectItem>>> abEffectsDic;
  std::unordered_map<uint64_t, Instance> effectDic;
  std::unordered_map<uint64_t, EffectHandle> waitEffectSet;
  std::unordered_map<int32_t, int32_t> sortingMatDic;
};

/// One row a particle renderer of an effect, by the effect's object name: its most particles, its mesh's triangles,
/// how long it was active over all instances, and a cost figure of both.
class WebGLParticleSystemProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLParticleSystemProfile;

  struct EffectItem {
    bool isActive = false;
    EffectHandle effect;
    float lastEnableTime = 0;
    float totalActiveTime = 0;
  };
  struct ParticleRecordItem {
    std::string name;
    float totalActiveTime = 0;
    int32_t maxParticleCount = 0;
    int32_t triangleCount = 0;
  };

  WebGLParticleSystemProfile();

  void Start() override { isOpen = true; }
  void Stop(ProfileCallback callback) override;
  void OnGameStop() override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLParticleSystemProfile"; }

  void OnEffectEnable(ISrpEffect& effect);
  void OnEffectDisable(ISrpEffect& effect);
  void OnEffectDestroy(ISrpEffect& effect);

  /// Brings the live instances' time up to date, folds them into the records and writes the table.
  std::string BuildReport();
  size_t LiveItems() const { return effectDic.size(); }

 private:
  void CalcParticleSystems(EffectItem& item);

  ObjectPool<EffectItem> effectItemPool;
  bool isOpen = false;
  std::unordered_map<uint64_t, EffectItem*> effectDic;
  FirstSeenMap<std::vector<ParticleRecordItem>> effectParticleRecordsDic;
};

}  // namespace Quorvel
