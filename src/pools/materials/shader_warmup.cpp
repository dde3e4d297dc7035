/*
 * Warms shader variants in short batches, so that the cost is spread over several frames.
 * Initialize loads the variant collection and the setting and lines up the materials; StartWarmup
 * sets the time of the first batch, and Update then takes materials off the front until its time
 * is spent. They share one optional run, which exists from Initialize to Clear; without it,
 * starting, stopping and updating do nothing. Stopping keeps the queue.
 */
#include "pools/materials/shader_warmup.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "foundation/log/login_log.h"
#include "foundation/time/srp_time.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/archive/archive_format.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/material.h"
#include "platform/objects/loop/time.h"

namespace Quorvel {
namespace {

using Group = ShaderWarmupSetting::ShaderGroup;

// The order in which the groups are queued. A group left out here would have its materials loaded
// by PlanWarmup but never warmed. Other also takes the shaders that the setting puts in no group.
constexpr Group kWarmingOrder[] = {Group::Other,    Group::RolePhong, Group::RolePbr,
                                   Group::MapPhong, Group::MapPbr,    Group::Effect};

struct ShaderWarmupItem {
  Ref<ShaderVariantCollection> collection;
  std::deque<Ref<Material>> waitList;
  std::set<std::string> warmupedSet;
  bool isWarmuping = false;
  float nextWarmupTime = 0;
  float warmupTimeInterval = 0;
};

std::optional<ShaderWarmupItem> run;

template <class... Args>
void LogStep(fmt::format_string<Args...> format, Args&&... args) {
  if (WebGLLoginLog::isOpenLog) WebGLLoginLog::LogStep(fmt::format(format, std::forward<Args>(args)...));
}

/// One material for each shader.
std::deque<Ref<Material>> PlanWarmup(const ShaderWarmupSetting& setting, Archive& shaders) {
  std::map<Group, std::vector<Ref<Material>>> materialsDic;
  std::set<std::string> seen;
  for (const ShaderWarmupSetting::VariantItem& variant : setting.shaderVariants) {
    const std::string name = ShaderWarmupSetting::LookupName(variant.shaderName);
    // Several variants of one shader give the same name, and only the first adds a material. Names
    // that differ only in case, or in '/' against '_', also count as one.
    if (!seen.insert(name).second) continue;
    const auto listed = std::ranges::find(setting.materialGroups, name, &ShaderWarmupSetting::MaterialGroupItem::name);
    if (Material* material = shaders.Load<Material>(name + ".mat")) {
      materialsDic[listed == setting.materialGroups.end() ? Group::Other : listed->group].push_back(material);
    } else {
      LogStep("[ShaderWarmup] CalcMaterialsDic, 找不到对应的材质球, 将烘焙失败!  {}", name);
    }
  }

  std::deque<Ref<Material>> waitList;
  for (const Group group : kWarmingOrder) std::ranges::copy(materialsDic[group], std::back_inserter(waitList));
  return waitList;
}

void InternalWarmup(const Material* material) {
  Shader* shader = material ? material->GetShader() : nullptr;
  if (!run->collection || !shader) {
    return LogStep("[ShaderWarmup] InternalWarmup Fail,  {} {}", !run->collection, !material);
  }
  // Two materials can carry the same shader, and one WarmUp already covers its variants in the
  // collection.
  if (!run->warmupedSet.insert(shader->Name()).second) return;
  const float start = Time::RealTime();
  run->collection->WarmUp(*shader);
  LogStep("[ShaderWarmup] InternalWarmup Succ {}, {}, costTime={}", material->Name(), shader->Name(),
          Time::RealTime() - start);
}

}  // namespace

void ShaderVariantCollection::Variant::Describe(Fields& f) {
  f.Field("shaderName", shaderName);
  f.Field("keywords", keywords);
}

void ShaderVariantCollection::Describe(Fields& f) { f.Field("variants", variants); }

void ShaderVariantCollection::WarmUp(Shader& shader) const {
  for (const auto& [shaderName, keywords] : variants) {
    // Names are compared exactly, case included, unlike the lookup names of the setting.
    if (shaderName == shader.Name()) shader.WarmUp(std::vector<PropertyId>(keywords.begin(), keywords.end()));
  }
}

void ShaderWarmupSetting::MaterialGroupItem::Describe(Fields& f) {
  f.Enum("group", group, {"RolePhong", "RolePbr", "MapPhong", "MapPbr", "Effect", "Other"});
  f.Field("name", name);
}

void ShaderWarmupSetting::VariantItem::Describe(Fields& f) {
  f.Field("shaderName", shaderName);
  f.Field("passType", passType);
  f.Field("keywords", keywords);
}

void ShaderWarmupSetting::Describe(Fields& f) {
  f.Field("materialGroups", materialGroups);
  f.Field("shaderVariants", shaderVariants);
}

std::string ShaderWarmupSetting::LookupName(std::string_view shaderName) {
  std::string name = "w_" + ArchiveFormat::LowerCase(shaderName);
  std::ranges::replace(name, '/', '_');
  return name;
}

void ShaderWarmup::Initialize(Archive& shaders) {
  // A new run replaces the old one along with its queue and its record of warmed shaders. If there
  // is no collection, the queue is still built, and InternalWarmup logs and skips each entry.
  run.emplace().collection = shaders.Load<ShaderVariantCollection>(kCollectionName);
  const auto* setting = shaders.Load<ShaderWarmupSetting>(kSettingName);
  if (!setting) return;
  run->waitList = PlanWarmup(*setting, shaders);
  LogStep("[ShaderWarmup] 等待Warmup的Shader数:{}，变种数:{}", run->waitList.size(), setting->shaderVariants.size());
}

void ShaderWarmup::StartWarmup(float delay, float interval) {
  if (!run) return;
  // A second start while running leaves the time and the interval as they are; kStarted is
  // reported all the same.
  if (!run->isWarmuping && !run->waitList.empty()) {
    LogStep("[ShaderWarmup] StartWarmup");
    run->nextWarmupTime = SRPTime::GetFrameTime() + delay;
    run->warmupTimeInterval = interval;
    run->isWarmuping = true;
  }
  if (setShaderWarmupStateAction) setShaderWarmupStateAction(kStarted);
}

void ShaderWarmup::StopWarmup() {
  if (!run) return;
  if (std::exchange(run->isWarmuping, false)) LogStep("[ShaderWarmup] StopWarmup");
  if (setShaderWarmupStateAction) setShaderWarmupStateAction(kStopped);
}

void ShaderWarmup::Update() {
  if (!IsWarmuping() || run->waitList.empty() || SRPTime::GetFrameTime() < run->nextWarmupTime) return;
  const float start = Time::RealTime();
  // At least one material is taken per batch, however long it needs. With 0.3 seconds allowed and
  // 0.2 spent on each shader, the check passes after the first and fails at 0.4, so the batch
  // holds two.
  do {
    InternalWarmup(run->waitList.front().Get());
    run->waitList.pop_front();
  } while (!run->waitList.empty() && Time::RealTime() - start < singleFrameTime);
  run->nextWarmupTime = SRPTime::GetFrameTime() + run->warmupTimeInterval;

  if (!run->waitList.empty()) return;
  LogStep("[ShaderWarmup] 所有Shader烘焙完成");
  // Emptied before the call, so the callback may set a new one or call Clear; nothing after it
  // touches the run.
  if (const auto done = std::exchange(warmupAllCallback, nullptr)) done();
}

void ShaderWarmup::Clear() {
  run.reset();
  warmupAllCallback = nullptr;
}

bool ShaderWarmup::IsWarmuping() { return run && run->isWarmuping; }

}  // namespace Quorvel
