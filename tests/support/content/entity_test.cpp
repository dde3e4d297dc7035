/*
 * Joins the entity runtime to served content. `Load` asks the prefab pool again each frame until
 * the template is there or is reported as failed, and then builds it under the interface layer.
 */
#include "tests/support/content/entity_test.h"

#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"

namespace Quorvel {

EntityContentTest::EntityContentTest() {
  AllowEntityNotices(*this);
  // `UpdateLoading` already moves the clock once a frame, so the rig must not do it a second time.
  keepsFrameTime = false;
}

RGUINode& EntityContentTest::Load(std::string_view bundle, std::string_view asset) {
  SceneObject* prefab = nullptr;
  const auto hasEnded = [&] {
    if (!prefab) prefab = RGUIPrefabPools::TryGetPrefabIdentifier(bundle, asset, LoadPriority::High, false);
    return prefab || RGUIPrefabPools::IsLoadAssetFail(bundle, asset, false);
  };
  if (!RunUntil(hasEnded, kSecondsWhileWaiting) || !prefab) {
    throw std::runtime_error(fmt::format("{} of {} cannot be loaded", asset, bundle));
  }
  return *Ref(RGUIGameObjects::InstantiateNode(prefab, UILayer()));
}

}  // namespace Quorvel
