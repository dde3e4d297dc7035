/*
 * Redirects a sprite, asked for by its own bundle and name, to the copy packed in a shared atlas,
 * and reports sprites drawn from a bundle they should not come from. ReadDataInBuffer builds the
 * tables from ids, so the string pool must be able to resolve them by then. TryGetAliasName
 * searches the forward tables; TryCheckAliasAtlasWarm uses the reverse ones to name a sprite's
 * origin in its report.
 */
#include "loading/tables/alias_atlas.h"

#include <algorithm>

#include "foundation/log/logs.h"
#include "foundation/tables/game_flags.h"
#include "foundation/tables/system_infos.h"
#include "foundation/text/string_map.h"
#include "loading/tables/string_pool.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using Self = WebGLAliasAtlas;
using Name = Self::Name;

// Atlases are looked up by aliasName, while abName is the bundle that a redirected sprite is
// loaded from.
struct AliasAtlasItem {
  std::string aliasName;
  std::string abName;
  /// From "bundle/sprite" to the string id of the sprite's name in this atlas.
  StringMap<int32_t> spriteDic;
  /// The other way round; only in runs that report uncollected sprites.
  StringMap<std::string> checkWarmDic;
};

/// There are only a handful.
std::vector<AliasAtlasItem> atlases;

// The pointer is into the vector, so it must not be kept across another ReadDataInBuffer.
const AliasAtlasItem* FindAtlas(Name aliasName) {
  const auto found = std::ranges::find(atlases, aliasName, &AliasAtlasItem::aliasName);
  return found == atlases.end() ? nullptr : &*found;
}

bool IsAtLoginView() { return GameFlags::loginStepAction <= LoginStepAction::LoginStep_OpenLoginView; }

// While isExistsAtlas is not set, nothing counts as loaded, and a newbie's own atlas then goes
// first.
bool IsLoaded(Name bundleName) { return Self::isExistsAtlas && Self::isExistsAtlas(bundleName); }

/// Empty if the sprite is fine where it is.
std::string WhyItShouldBeCollected(Name bundleName, AliasAtlasType type) {
  // Goes before the other rules and applies to every type: up to the login view, only the login
  // atlas is accepted.
  if (IsAtLoginView() && bundleName != Self::aliasAtlasAbName_Login) {
    return "[WebGLAliasAtlas] 必须收集处理，将影响启动速度！！原因: 在点击开始游戏前使用未收集的登陆资源, !!";
  }
  if (bundleName == Self::aliasAtlasAbName_Xinshou0) return {};
  // At these levels the function returns within this block, so the draw call rules below are for
  // higher levels only. Sprites are reported just in the step LoginStep_CloseLoginView.
  if (GameFlags::roleLevel <= Self::aliasAtlasName_Xinshou0_Level) {
    if (GameFlags::loginStepAction != LoginStepAction::LoginStep_CloseLoginView) return {};
    if (bundleName == Self::aName_SceneLoading) return {};
    return fmt::format("[WebGLAliasAtlas] 在新手期使用了未收集的新手资源, 必须收集处理: {}",
                       Self::aliasAtlasName_Xinshou0);
  }

  const auto costsDraws = [](Name alias) { return fmt::format("[WebGLAliasAtlas] 资源漏收集影响DC:  {}", alias); };
  if (type == AliasAtlasType::MainUITask && bundleName != Self::aliasAtlasAbName_MainUITask) {
    return costsDraws(Self::aliasAtlasName_MainUITask);
  }
  // The second half reports a sprite taken straight from the main UI's own bundle, whatever type
  // was asked for.
  if ((type == AliasAtlasType::MainUI && bundleName != Self::aliasAtlasAbName_MainUI) ||
      bundleName == Self::atlasABName_MainUI) {
    return costsDraws(Self::aliasAtlasName_MainUI);
  }
  return {};
}

}  // namespace

bool WebGLAliasAtlas::ReadDataInBuffer(ByteSpan section) {
  // Old atlases go even if the new section turns out to be bad, and those read before the failure
  // stay in the table when false is returned.
  atlases.clear();
  ByteReader in(section);
  while (!in.AtEnd()) {
    AliasAtlasItem atlas;
    atlas.aliasName = StringPool::GetString(in.Int32());
    atlas.abName = StringPool::GetString(in.Int32());
    // Eight bytes for each sprite: the id of its key, then the id of its name in the atlas.
    const size_t count = in.Count(2 * sizeof(int32_t));
    for (size_t i = 0; i < count; ++i) {
      const Name key = StringPool::GetString(in.Int32());
      const int32_t spriteNameId = in.Int32();
      atlas.spriteDic.emplace(key, spriteNameId);
      // If two keys lead to the same sprite name, the report will name the first.
      if (IsNeedCheckAliasAtlasWarm()) atlas.checkWarmDic.emplace(StringPool::GetString(spriteNameId), key);
    }
    // Checked before the atlas is stored, so one that was cut short is not entered.
    if (!in.Ok()) break;
    // The first atlas with a name is kept, and reading goes on with the next.
    if (FindAtlas(atlas.aliasName)) {
      Log::Error("[WebGLAliasAtlas] ReadDataInBuffer：BigBug, aliasName重复 {}, {}, {} ", atlas.aliasName, atlas.abName,
                 count);
    } else {
      atlases.push_back(std::move(atlas));
    }
  }
  return in.Ok();
}

std::optional<AssetPath> WebGLAliasAtlas::TryGetAliasName(Name bundleName, Name assetName, AliasAtlasType type) {
  // No value means that there is no redirection for the sprite. Without asset bundles this is the
  // answer for all of them.
  if (atlases.empty() || !SystemInfos::s_isAssetBundle || bundleName.empty() || assetName.empty()) return std::nullopt;

  // Reused, since this runs for every sprite that is applied.
  static std::string key;
  // Has to match the form of the keys in spriteDic: bundle "uis/icons/item_1" and sprite "a" give
  // "uis/icons/item_1/a".
  key.assign(bundleName).append("/").append(assetName);

  const bool isNewbie = GameFlags::loginStepAction >= LoginStepAction::LoginStep_CloseLoginView &&
                        GameFlags::roleLevel <= aliasAtlasName_Xinshou0_MaxLevel;
  const bool isTask = type == AliasAtlasType::MainUITask;
  const bool isMain = type == AliasAtlasType::MainUI || bundleName == atlasABName_MainUI;
  // A newbie's own atlas goes before the large shared ones, unless those are in memory anyway.
  const std::pair<bool, Name> candidates[] = {
      {IsAtLoginView(), aliasAtlasName_Login},
      {isNewbie && isTask && IsLoaded(aliasAtlasAbName_MainUITask), aliasAtlasName_MainUITask},
      {isNewbie && isMain && IsLoaded(aliasAtlasAbName_MainUI), aliasAtlasName_MainUI},
      {isNewbie, aliasAtlasName_Xinshou0},
      {isTask, aliasAtlasName_MainUITask},
      {isMain, aliasAtlasName_MainUI},
      {bundleName.starts_with("uis/imagesv20/"), aliasAtlasName_Common},
      {bundleName.starts_with("uis/icons/item_"), aliasAtlasName_ItemIcon},
  };
  // The first atlas that applies and holds the sprite wins; one that lacks it passes the search
  // on. For a newbie's task sprite whose task atlas is not loaded, the newbie's atlas is tried
  // first and the task atlas after it.
  for (const auto& [applies, aliasName] : candidates) {
    const AliasAtlasItem* atlas = applies ? FindAtlas(aliasName) : nullptr;
    if (!atlas) continue;
    if (const auto sprite = atlas->spriteDic.find(key); sprite != atlas->spriteDic.end()) {
      return AssetPath{atlas->abName, StringPool::GetString(sprite->second)};
    }
  }
  return std::nullopt;
}

void WebGLAliasAtlas::TryCheckAliasAtlasWarm(Name bundleName, Name spriteName, AliasAtlasType type) {
  if (!IsNeedCheckAliasAtlasWarm()) return;
  const std::string reason = WhyItShouldBeCollected(bundleName, type);
  if (reason.empty()) return;

  // The report names the sprite's own bundle, even if it was asked for in some other shared atlas.
  for (const AliasAtlasItem& atlas : atlases) {
    const auto own = atlas.checkWarmDic.find(spriteName);
    // Sprite names may repeat between atlases, so the atlas has to be the one the sprite was drawn
    // from.
    if (atlas.abName != bundleName || own == atlas.checkWarmDic.end()) continue;
    const Name key = own->second;
    // Bundle names contain slashes themselves, so only the last one separates the sprite:
    // "uis/icons/item_1/a" splits into "uis/icons/item_1" and "a".
    const size_t slash = key.rfind('/');
    bundleName = key.substr(0, slash);
    spriteName = key.substr(slash + 1);
  }
  WebGLLogs::LogError(WebGLLogType::Error_One, fmt::format("{} {} {}", reason, bundleName, spriteName));
}

// Also asked while the atlases are read. If debug mode comes on only later, the reverse tables are
// empty and reports give the names as they were passed in.
bool WebGLAliasAtlas::IsNeedCheckAliasAtlasWarm() {
  return !SystemInfos::s_isAssetBundle || SystemInfos::GetIsDebugMode();
}

}  // namespace Quorvel
