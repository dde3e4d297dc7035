/*
 * Preloads listed assets one at a time, in step with the bundle downloads. The start call only
 * raises a flag; updates then wait for the role's profession and sex, may load a new role's own
 * assets at once, and start the walk. After that an update takes at most one wanted entry, and the
 * next must wait until that load reports its end or its reduced pictures are found complete.
 */
#include "entity/idle/steal_load.h"

#include "entity/creation/pre_load.h"
#include "entity/idle/level_walk.h"
#include "entity/idle/steal_download.h"
#include "entity/runtime/rgui_engine.h"
#include "foundation/tables/system_infos.h"
#include "loading/residency/bundle_cache.h"
#include "loading/tables/bundle_manifest.h"
#include "loading/tables/init_cfg_bundle.h"
#include "loading/tables/string_pool.h"
#include "platform/animation/animation_clip.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "pools/lods/ui_lods.h"

namespace Quorvel {
namespace {

using Item = WebGLStealLoad::LoadAssetItem;
using Walk = LevelWalk<Item>;
// Entries are read straight from stored bytes, so the layout must stay at 4 + 4 + 2 + 2 + 2 + 2 =
// 16.
static_assert(sizeof(Item) == 16);

constexpr float kPauseSeconds = 0.03f;
constexpr int kNewRoleHoldSeconds = 120;

Walk walk;
bool isWaitingForRole = false;
/// The window whose reduced pictures are being fetched in place of itself.
std::optional<Item> loadingUILod;

std::string_view BundleOf(const Item& item) { return StringPool::GetString(item.abNameStrId); }
std::string_view AssetOf(const Item& item) { return StringPool::GetString(item.assetNameStrId); }

void LoadNewRoleAssets() {
  for (const Item& item : walk.List()) {
    const Type* type = WebGLStealLoad::TryGetType(item.assetType);
    // Profession and sex must match exactly, so entries for every role (-1) are left to the walk.
    // At level 2 this also covers levels below 2, which the walk would start beyond.
    if (type && item.level <= GameFlags::roleLevel && item.prof == GameFlags::roleProf &&
        item.sex == GameFlags::roleSex) {
      WebGLPreLoad::LoadAsset(BundleOf(item), AssetOf(item), *type, nullptr, LoadPriority::High, kNewRoleHoldSeconds,
                              true);
    }
  }
}

void UpdateWaitForRole() {
  if (!isWaitingForRole || GameFlags::roleProf < 0 || GameFlags::roleSex < 0) return;
  isWaitingForRole = false;
  const bool isNewRole = GameFlags::roleLevel <= WebGLStealLoad::xinshou0Level;
  if (WebGLStealLoad::useStealLoadProfSexXinshou0 && isNewRole) LoadNewRoleAssets();
  // On iOS web the walk stays in None, so Update takes no entries from it.
  if (!SystemInfos::s_isIosWeb) walk.Start();
}

bool IsWanted(const Item& item) {
  const bool isForOthers =
      (item.prof >= 0 && item.prof != GameFlags::roleProf) || (item.sex >= 0 && item.sex != GameFlags::roleSex);
  // Up to level 3, entries for other professions or sexes are loaded as well. For profession 1, an
  // entry with prof 2 is wanted at role level 3 and passed over at 4.
  if (isForOthers && GameFlags::roleLevel > WebGLStealLoad::xinshou0Level) return false;
  return WebGLStealLoad::TryGetType(item.assetType) && WebGLAssetBundleManifest::IsExists(BundleOf(item));
}

void CompleteEntry() { walk.Complete(kPauseSeconds); }

/// Takes a copy: a load that ends inside the call may end the list.
void Load(const Item item) {
  const std::string_view bundle = BundleOf(item);
  const bool isTemplate = item.assetType == WebGLStealLoad::AssetType::GameObject;
  if (isTemplate && RGUIEngine::IsOpen() && !WebGLBundleCache::IsBundleDontDestory(bundle) &&
      UILods::IsNeedLoadPrefabLod(bundle, AssetOf(item))) {
    // No callback is handed over on this path. The walk stays in Loading until Update sees that
    // the pictures are complete.
    loadingUILod = item;
    return UILods::TryLoadPrefabLod(bundle, AssetOf(item), LoadPriority::Steal);
  }
  // The type can be dereferenced unchecked because IsWanted has already turned away entries
  // without one.
  WebGLPreLoad::LoadAsset(bundle, AssetOf(item), *WebGLStealLoad::TryGetType(item.assetType), CompleteEntry,
                          LoadPriority::Steal, Walk::HoldTime(), isTemplate && bundle.starts_with("cg/"));
}

}  // namespace

void WebGLStealLoad::Initialize() {
  using Config = WebGLInitCfgLzmaBundle;
  Config::SetSectionReader(Config::SerializeID::StealLoad, [](ByteSpan in) { return ReadDataInBuffer(in, 0); });
  Config::SetSectionReader(Config::SerializeID::StealLoad1, [](ByteSpan in) { return ReadDataInBuffer(in, 1); });
}

bool WebGLStealLoad::ReadDataInBuffer(ByteSpan section, int settingId) { return walk.Read(section, settingId); }

void WebGLStealLoad::SetUseSttingId(int settingId) { walk.UseSetting(settingId); }

void WebGLStealLoad::StartSteal() { isWaitingForRole = SystemInfos::s_isAssetBundle; }

void WebGLStealLoad::Update() {
  UpdateWaitForRole();
  // Checked ahead of IsDue, which is false while the walk is Loading. Completing sets a pause, so
  // the next entry waits for a later frame.
  if (loadingUILod && UILods::IsPrefabLodLoadComplete(BundleOf(*loadingUILod), AssetOf(*loadingUILod))) {
    loadingUILod.reset();
    CompleteEntry();
  }
  if (!walk.IsDue()) return;

  while (walk.Current() && !IsWanted(*walk.Current())) ++walk.index;
  const Item* item = walk.Current();
  // An entry whose bundle is still queued for download is not skipped: the index stays put and
  // later updates try it again, which keeps the list's order.
  if (!item || WebGLStealDownload::IsInWaitStealDownload(item->abNameStrId)) return;
  ++walk.index;
  walk.state = Walk::State::Loading;
  Load(*item);
}

void WebGLStealLoad::OnRoleLevelChange() { walk.OnRoleLevelChange(); }

void WebGLStealLoad::Clear() {
  walk = {};
  isWaitingForRole = false;
  loadingUILod.reset();
}

const Type* WebGLStealLoad::TryGetType(AssetType assetType) {
  switch (assetType) {
    case AssetType::Texture: return &Texture::kType;
    case AssetType::Mesh: return &Mesh::kType;
    case AssetType::GameObject: return &SceneObject::kType;
    case AssetType::AnimClip: return &AnimationClip::kType;
    case AssetType::SpriteAtlas: return &SpriteAtlas::kType;
    default: return nullptr;
  }
}

WebGLStealLoad::Progress WebGLStealLoad::GetProgress() { return {walk.index, walk.targetIndex}; }

}  // namespace Quorvel
