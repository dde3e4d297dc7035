/*
 * Sends each call to the pool that matches the form picked in Choose. The form is fixed from then
 * on, so a reference goes back to the pool it came from even if the entity runtime is switched in
 * between.
 */
#include "entity/creation/template_source.h"

#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "pools/templates/prefab_pools.h"

namespace Quorvel {

TemplateSource TemplateSource::Choose(bool needsComponents) {
  TemplateSource source;
  if (RGUIEngine::IsOpen()) source.form_ = needsComponents ? Form::Built : Form::Identifier;
  return source;
}

SceneObject* TemplateSource::TryGetOrLoad(Name bundleName, Name assetName, LoadPriority priority, bool isRetry) const {
  if (form_ == Form::Built) return RGUIPrefabPools::TryGetOrLoadPrefab(bundleName, assetName, priority, isRetry);
  // The built form has been handled above, so an entity source here is an identifier.
  if (IsEntity()) return RGUIPrefabPools::TryGetPrefabIdentifier(bundleName, assetName, priority, isRetry);
  return PrefabPools::Instance().TryGetOrLoadPrefab(bundleName, assetName, priority, isRetry);
}

bool TemplateSource::IsLoadFail(Name bundleName, Name assetName) const {
  if (!IsEntity()) return PrefabPools::Instance().IsLoadPrefabFail(bundleName, assetName);
  // The two entity forms share this query, and the flag tells which of them is asked about.
  return RGUIPrefabPools::IsLoadAssetFail(bundleName, assetName, form_ == Form::Built);
}

void TemplateSource::Release(Name bundleName, Name assetName) const {
  switch (form_) {
    case Form::Classic: return PrefabPools::Instance().ReleasePrefab(bundleName, assetName);
    case Form::Identifier: return RGUIPrefabPools::ReleasePrefabIdentifier(bundleName, assetName);
    case Form::Built: return RGUIPrefabPools::ReleasePrefab(bundleName, assetName);
  }
}

}  // namespace Quorvel
