#include "foundation/foundation_bindings.h"

#include <algorithm>

#include "foundation/files/encrypt_mgr.h"
#include "foundation/files/streaming_assets.h"
#include "foundation/tables/game_layers.h"
#include "platform/script/script_module.h"

namespace Quorvel {
namespace {

std::vector<std::string> SortedFilesInDir(const std::string& dir) {
  const StringSet& names = StreamingAssets::GetFilesInDir(dir);
  std::vector<std::string> sorted(names.begin(), names.end());
  std::ranges::sort(sorted);
  return sorted;
}

}  // namespace

void BindGameLayers(ScriptModule& m) {
  m.Module("GameLayers")
      .StaticProperty("Default", &GameLayers::Default)
      .StaticProperty("Clickable", &GameLayers::Clickable)
      .StaticProperty("MainRole", &GameLayers::MainRole)
      .StaticProperty("Role", &GameLayers::Role)
      .StaticProperty("UI3D", &GameLayers::UI3D)
      .StaticProperty("UI3DTerrain", &GameLayers::UI3DTerrain)
      .StaticProperty("UI3DEffect", &GameLayers::UI3DEffect)
      .StaticProperty("UIScene", &GameLayers::UIScene)
      .StaticProperty("CastShadow", &GameLayers::CastShadow)
      .StaticProperty("UIEffect1", &GameLayers::UIEffect1)
      .StaticProperty("Invisible", &GameLayers::Invisible)
      .StaticProperty("Road", &GameLayers::Road)
      .StaticProperty("AreaType", &GameLayers::AreaType);
}

void BindStreamingAssets(ScriptModule& m) {
  m.Module("StreamingAssets")
      .Function("ReadAllText", &StreamingAssets::ReadAllText)
      .Function("Existed", &StreamingAssets::Existed)
      .Function("GetFilesInDir", &SortedFilesInDir);
}

void BindEncryptMgr(ScriptModule& m) {
  m.Module("EncryptMgr")
      // The root has applied the channel's key before any script runs, and the key never changes.
      .Function("InitEncryptKey", [] {})
      .Function("CalcEncryptKey", &EncryptMgr::CalcEncryptKey)
      .Function("IsEncryptAsset", &EncryptMgr::IsEncryptAsset)
      .Function("GetEncryptPath", &EncryptMgr::GetEncryptPath)
      .Function("LoadAliasResPathMap", &EncryptMgr::LoadAliasResPathMap)
      .Function("GetAliasResPath", &EncryptMgr::GetAliasResPath)
      .Function("ReadEncryptFile", &EncryptMgr::ReadEncryptFile)
      .Function("DecryptAgentAssets", &EncryptMgr::DecryptAgentAssets);
}

}  // namespace Quorvel
