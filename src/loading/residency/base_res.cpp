/*
 * Turns the name lists of the setting into hash tables and answers policy questions from them.
 * Initialize fills the tables. OnLoadGameObject then adds to both policy tables what a kept
 * template brings with it, so answers can change as templates load. The preload lines are stored
 * as text and parsed when the role is known.
 */
#include "loading/residency/base_res.h"

#include "foundation/text/text_edit.h"
#include "loading/tables/database.h"
#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {
namespace {

// emplace leaves an existing entry alone, so the first list that names something decides. A name
// in both the warm and the dangerous list stays with the warm policy.
template <class Value>
void EnterAll(StringMap<Value>& map, const std::vector<std::string>& names, Value value) {
  for (const std::string& name : names) map.emplace(name, value);
}

// Bundle and asset names share one table. If the bundle has an entry, the asset's own is not
// looked at; with neither, the answer is Normal.
template <class Policy>
Policy LookUp(const StringMap<Policy>& policies, std::string_view abName, std::string_view assetName) {
  auto found = policies.find(abName);
  if (found == policies.end()) found = policies.find(assetName);
  return found == policies.end() ? Policy::Normal : found->second;
}

bool IsNumber(std::string_view text, int32_t wanted) { return TryParseNumber<int32_t>(text) == wanted; }

}  // namespace

void WebGLBaseResSetting::Describe(Fields& f) {
  f.Field("cacheAbNames", cacheAbNames);
  f.Field("unloadInMemWarmNames", unloadInMemWarmNames);
  f.Field("unloadInMemDangerousNames", unloadInMemDangerousNames);
  f.Field("notUnloadNames", notUnloadNames);
  f.Field("destoryInMemWarmNames", destoryInMemWarmNames);
  f.Field("destoryInMemDangerousNames", destoryInMemDangerousNames);
  f.Field("notDestoryNames", notDestoryNames);
  f.Field("notDestoryPrefabAndAttach", notDestoryPrefabAndAttach);
  f.Field("enterBornScenePreloadAsset", enterBornScenePreloadAsset);
}

// Calling it again replaces the resident set and the preload lines, but only adds to the policy
// tables.
void WebGLBaseRes::Initialize(const WebGLBaseResSetting& setting) {
  cacheAbNameSet = StringSet(setting.cacheAbNames.begin(), setting.cacheAbNames.end());
  enterBornScenePreloadAsset = setting.enterBornScenePreloadAsset;
  EnterAll(assetUnloadPolicyDic, setting.unloadInMemWarmNames, AssetUnloadPolicy::UnloadInMemWarm);
  EnterAll(assetUnloadPolicyDic, setting.unloadInMemDangerousNames, AssetUnloadPolicy::UnloadInMemDangerous);
  EnterAll(assetUnloadPolicyDic, setting.notUnloadNames, AssetUnloadPolicy::NotUnload);
  EnterAll(goDestroyPolicyDic, setting.destoryInMemWarmNames, GoDestroyPolicy::DestroyInMemWarm);
  EnterAll(goDestroyPolicyDic, setting.destoryInMemDangerousNames, GoDestroyPolicy::DestroyInMemDangerous);
  EnterAll(goDestroyPolicyDic, setting.notDestoryNames, GoDestroyPolicy::NotDestroy);
  EnterAll(donotDestroyGoAndAttachDic, setting.notDestoryPrefabAndAttach, false);
}

AssetUnloadPolicy WebGLBaseRes::GetAssetUnloadPolicy(std::string_view abName, std::string_view assetName) const {
  return LookUp(assetUnloadPolicyDic, abName, assetName);
}

GoDestroyPolicy WebGLBaseRes::GetGoDestroyPolicy(std::string_view abName, std::string_view assetName) const {
  return LookUp(goDestroyPolicyDic, abName, assetName);
}

void WebGLBaseRes::OnLoadGameObject(std::string_view assetName, const SceneObject* root) {
  const auto kept = donotDestroyGoAndAttachDic.find(assetName);
  // The exchange tests and marks in one step, so a template is handled once. It comes last, so a
  // null root leaves the mark unset and a later call can still do the work.
  if (!root || kept == donotDestroyGoAndAttachDic.end() || std::exchange(kept->second, true)) return;
  goDestroyPolicyDic.emplace(assetName, GoDestroyPolicy::NotDestroy);

  std::vector<int32_t> guidStrIds;
  for (const Component* component : root->Components()) {
    if (const auto* attach = dynamic_cast<const IKeptAttach*>(component)) attach->ListKeptAssets(guidStrIds);
  }
  for (const int32_t guidStrId : guidStrIds) {
    // Ids without a path are skipped. The entry is under the asset's name, so a policy for its
    // bundle still goes before it.
    if (const auto path = WebGLDatabase::GuidToPath(guidStrId)) {
      assetUnloadPolicyDic.emplace(path->assetName, AssetUnloadPolicy::NotUnload);
    }
  }
}

void WebGLBaseRes::TryAddBornScenePreloadAsset(int32_t roleProf, int32_t roleSex) {
  // If no line matched, the list is still empty and the next call tries again.
  if (!enterScenePreloadAssets.empty()) return;
  for (const std::string& line : enterBornScenePreloadAsset) {
    const std::vector<std::string> parts = Split(line, ',');
    if (parts.size() == 2) {
      enterScenePreloadAssets.push_back({PreloadAssetItem::kAny, PreloadAssetItem::kAny, parts[0], parts[1]});
    } else if (parts.size() == 3) {
      // For profession 3 and sex 1, "3_1,bundle,asset" is taken and "3_0,bundle,asset" is passed
      // over. Lines with any other number of parts are ignored.
      const std::vector<std::string> role = Split(parts[0], '_');
      if (role.size() == 2 && IsNumber(role[0], roleProf) && IsNumber(role[1], roleSex)) {
        enterScenePreloadAssets.push_back({roleProf, roleSex, parts[1], parts[2]});
      }
    }
  }
}

}  // namespace Quorvel
