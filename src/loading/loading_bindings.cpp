/*
 * Makes the saved preferences and the loading, memory and string pool settings callable from
 * scripts. Both functions register names on the module they are given. Most entries point straight
 * at the C++ function; a lambda stands between where a script may leave out an argument or where a
 * number has to change its type.
 */
#include "loading/loading_bindings.h"

#include "loading/download/load_utility.h"
#include "loading/player_prefs.h"
#include "loading/residency/memory.h"
#include "loading/tables/alias_atlas.h"
#include "loading/tables/string_pool.h"
#include "platform/script/script_module.h"

namespace Quorvel {

void BindPlayerPrefs(ScriptModule& module) {
  using Prefs = WebGLPlayerPrefs;
  using Text = std::string_view;
  // The lambdas fill in what a script leaves out: GetInt with a key alone asks for it with 0 as
  // the fallback, GetFloat likewise, and GetString with an empty text. The two totals are read as
  // doubles but set from 32-bit integers.
  module.Module("WebGLPlayerPrefs")
      .Function("SetInt", &Prefs::SetInt)
      .Function("SetFloat", &Prefs::SetFloat)
      .Function("SetString", &Prefs::SetString)
      .Function("GetInt", [](Text key, std::optional<int32_t> other) { return Prefs::GetInt(key, other.value_or(0)); })
      .Function("GetFloat",
                [](Text key, std::optional<float> other) { return Prefs::GetFloat(key, other.value_or(0)); })
      .Function("GetString",
                [](Text key, std::optional<Text> other) { return Prefs::GetString(key, other.value_or("")); })
      .Function("DeleteKey", &Prefs::DeleteKey)
      .Function("HasKey", &Prefs::HasKey)
      .Function("Save", &Prefs::Save)
      // As plain numbers, which scripts can do sums with.
      .StaticProperty(
          "totalTimes", [] { return static_cast<double>(Prefs::totalTimes); },
          [](int32_t times) { Prefs::totalTimes = times; })
      .StaticProperty(
          "totalSize", [] { return static_cast<double>(Prefs::totalSize); },
          [](int32_t size) { Prefs::totalSize = size; });
}

void BindLoading(ScriptModule& module) {
  // `downloadingCount` is registered by its address, not by a value read now, so it has to stay a
  // static member.
  module.Module("WebGLLoadUtility")
      .Function("SetDoloadSpeedRatio", &WebGLLoadUtility::SetDoloadSpeedRatio)
      .Function("SetMaxDownloadCount", &WebGLLoadUtility::SetMaxDownloadCount)
      .Function("SetMaxDownloadKbSize", &WebGLLoadUtility::SetMaxDownloadKbSize)
      .Function("SetBusyQueueDownloadingCount", &WebGLLoadUtility::SetBusyQueueDownloadingCount)
      .Function("SetMaxSynLoadCountOnce", &WebGLLoadUtility::SetMaxSynLoadCountOnce)
      .Function("SetIsUseSyncLoadFromWxCache", &WebGLLoadUtility::SetIsUseSyncLoadFromWxCache)
      .Function("SetIsOffDownloadLoginAttachLzma", &WebGLLoadUtility::SetIsOffDownloadLoginAttachLzma)
      .Variable("downloadingCount", &WebGLLoadUtility::downloadingCount);

  // No values are given beside the names, so their order has to follow the C++ enum. A priority
  // added there needs its name at the same place here, or the names after it shift by one. The
  // same goes for the two enums below.
  module.Enum<LoadPriority>("LoadPriority",
                            {"Steal", "AttachEffect", "SceneLow", "Low", "SceneActorLow", "SceneActorNormal", "Normal",
                             "ActorAnimationClip", "SceneActorHigh", "UISprite", "UIRawImage", "High", "RenderSync",
                             "UIRenderSync", "Sync", "LogicSync", "WxSync", "MaxPriorityCount"});
  module.Enum<LoadResult>("LoadResult", {"Succ", "NotExists", "ErrorFile", "BadError", "ExceptionFile", "Cancel"});
  module.Enum<AliasAtlasType>("AliasAtlasType", {"None", "MainUI", "MainUITask"});

  module.Module("WebGLMemory")
      .Function("SetMemoryThreshold", &WebGLMemory::SetMemoryThreshold)
      .Function("SetMemoryTagWarmingSizeMbs", &WebGLMemory::SetMemoryTagWarmingSizeMbs);

  // A missing text becomes an empty one before the lookup, so a script may pass nil.
  module.Module("StringPool").Function("LuaStringToId", [](std::optional<std::string_view> text) {
    return StringPool::LuaStringToId(text.value_or(""));
  });
}

}  // namespace Quorvel
