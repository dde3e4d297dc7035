/*
 * Publishes asset loading and object creation to scripts as two modules, AssetLoadPools and
 * GameObjects. The two releases of GameObjects go through adapters, one to make an argument
 * optional and one to read the script stack itself; the other entries bind the C++ functions
 * directly. The quoted names are what scripts call, so changing one breaks its callers.
 */
#include "entity/creation/creation_bindings.h"

#include "entity/creation/asset_load_pools.h"
#include "entity/creation/game_objects.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"

namespace Quorvel {
namespace {

/// A script may come to release an object that has been destroyed with its parent, which is no mistake.
int ReleaseObject(lua_State* L, const ScriptCallable&) {
  // The arguments are read by position: the object's handle at 1 and the cleanup at 2.
  PushToScript(L, GameObjects::ReleaseInObj(ScriptStack::ToHandle(L, 1).Resolve(),
                                            ScriptConvert<GameObjects::Cleanup>::Get(L, 2)));
  // Tells Lua that one result, the value pushed above, is on the stack.
  return 1;
}

}  // namespace

void BindCreation(ScriptModule& globals) {
  globals.Module("AssetLoadPools")
      .Function("LoadAsset", &AssetLoadPools::LoadAsset)
      .Function("LoadAssetInId", &AssetLoadPools::LoadAssetInId)
      .Function("LuaLoadAssetInId", &AssetLoadPools::LuaLoadAssetInId)
      .Function("LoadAssetAttachInId", &AssetLoadPools::LoadAssetAttachInId)
      .Function("LuaLoadAssetAttachInId", &AssetLoadPools::LuaLoadAssetAttachInId)
      .Function("TryGetAsset", &AssetLoadPools::TryGetAsset)
      .Function("TryGetAssetInId", &AssetLoadPools::TryGetAssetInId)
      .Function("Release", &AssetLoadPools::Release)
      .Function("ReleaseInObj", &AssetLoadPools::ReleaseInObj);

  globals.Module("GameObjects")
      .Function("Create", &GameObjects::Create)
      .Function("CreateInId", &GameObjects::CreateInId)
      .Function("LuaCreateInId", &GameObjects::LuaCreateInId)
      .Function("CreateAndAttachInId", &GameObjects::CreateAndAttachInId)
      .Function("LuaCreateAndAttachInId", &GameObjects::LuaCreateAndAttachInId)
      .Function("TryGetOrCreate", &GameObjects::TryGetOrCreate)
      .Function("TryGetOrCreateInId", &GameObjects::TryGetOrCreateInId)
      .Function("Release",
                [](int id, GameObjects::Cleanup cleanup, std::optional<bool> isDelayDestroy) {
                  // A script may leave the last argument out, and false is then passed for it.
                  GameObjects::Release(id, std::move(cleanup), isDelayDestroy.value_or(false));
                })
      .RawFunction("ReleaseInObj", {&ReleaseObject});
}

}  // namespace Quorvel
