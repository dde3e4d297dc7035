/*
 * Passes the settings assets to the static services that use them, then ticks and clears the
 * loading services. The two start-up paths read from different sources, asset bundles or the
 * editor resource manager, but share the helpers that create the base resources and set the media
 * settings. The bundle path also prepares shaders, materials, text warm-up, UI lods and emoji.
 * Updating and clearing pass the call on in a fixed order and keep no state here.
 */
#include "app/startup/loading_services.h"

#include "entity/idle/steal_download.h"
#include "entity/idle/steal_load.h"
#include "entity/runtime/rgui_engine.h"
#include "hosts/audio/host_audio.h"
#include "hosts/video/video_setting.h"
#include "hosts/video/webgl_video.h"
#include "loading/download/load_cache.h"
#include "loading/download/load_utility.h"
#include "loading/editor_resource_mgr.h"
#include "loading/residency/base_res.h"
#include "loading/residency/bundle_cache.h"
#include "loading/tables/string_pool.h"
#include "platform/assets/archive/archive.h"
#include "platform/objects/log.h"
#include "pools/core/asset_pools.h"
#include "pools/interface/font_loader.h"
#include "pools/interface/text_warmup.h"
#include "pools/lods/ui_lods.h"
#include "pools/lods/ui_min_lods.h"
#include "pools/materials/material_datas.h"
#include "pools/materials/shader_warmup.h"
#include "render/modules/keyword_table.h"
#include "scenes/quality/quality_config.h"
#include "ui/graphics/text/rgui_emoji_texts.h"

namespace Quorvel {
namespace {

constexpr std::string_view kSettingsBundle = "misc/bundle";
constexpr std::string_view kBaseResSetting = "baseressetting.asset";

/// Without a setting nothing is resident.
void CreateBaseRes(const WebGLBaseResSetting* setting) {
  // The new object is stored even when there is no setting, and the notification comes last, so
  // whatever it reaches finds baseRes already replaced.
  WebGLBundleCache::baseRes = std::make_shared<WebGLBaseRes>();
  if (setting) WebGLBundleCache::baseRes->Initialize(*setting);
  WebGLBundleCache::OnBaseResInitialize();
}

void SetMediaSettings(const WebGLVideoSetting* videos, const WebGLWXAudioSetting* sounds) {
  // The video setting is passed on even when null. The audio setting is dereferenced, so it is
  // skipped when it did not load.
  WebGLVideo::SetVideoSetting(videos);
  if (sounds) Guarded([sounds] { HostAudio::SetAudioSetting(*sounds); });
}

template <class T>
T* LoadFromEditor(std::string_view bundleName, std::string_view assetName) {
  return Cast<T>(WebGLEditorResourceMgr::LoadObject(bundleName, assetName, T::kType, true));
}

}  // namespace

bool TryLoadAssets() {
  // These references are never given back, which keeps these bundles until the game stops.
  Archive* settings = WebGLBundleCache::GetAssetBundle(kSettingsBundle);
  WebGLBundleCache::GetAssetBundle("misc/material");
  WebGLBundleCache::GetAssetBundle(FontLoader::kFontsBundle);
  Archive* shaders = WebGLBundleCache::GetAssetBundle("shaders");
  // Nothing has been initialized up to here, so a false return leaves the services below
  // untouched. The material and font bundles are requested but not tested.
  if (!settings || !shaders) {
    Log::Error("[WebGLLoader] TryLoadAssets: the first resource pack needs \"{}\" and \"shaders\"", kSettingsBundle);
    return false;
  }

  ShaderWarmup::Initialize(*shaders);
  MaterialDatas::Initialize(*shaders);
  TextWarmup::Initialize(*settings);
  CreateBaseRes(settings->Load<WebGLBaseResSetting>(kBaseResSetting));
  UILods::Initialize(settings->Load<UILodsSetting>(UILodsSetting::kAssetName));
  UIMinLods::Initialize(settings->Load<UIMinLodsSetting>(UIMinLodsSetting::kAssetName));
  RGUIEngine::SetRguiSetting(settings->Load<RGUISetting>("rguisetting.asset"));
  // Exactly one of the two emoji builders runs, and both read from the same settings bundle.
  if (RGUIEngine::IsOpen()) {
    RGUIEmojiTexts::LoadAndBuildEmojiSetting(*settings);
  } else {
    EmojiTexts::LoadAndBuildEmojiSetting(*settings);
  }

  // These two install themselves as they load.
  OptimizeShaderKeywordAsset::ClearInstance();
  settings->Load<OptimizeShaderKeywordAsset>("optimizeshaderkeywordasset.asset");
  // Clearing comes before the load here too: the other way round it would drop the instance that
  // the load has just installed.
  QualityConfig::ClearInstance();
  settings->Load<QualityConfig>("qualityconfig.asset");

  SetMediaSettings(settings->Load<WebGLVideoSetting>(WebGLVideoSetting::kAssetName),
                   settings->Load<WebGLWXAudioSetting>(WebGLWXAudioSetting::kAssetName));
  return true;
}

void TryLoadEditorAssets() {
  CreateBaseRes(LoadFromEditor<WebGLBaseResSetting>(kSettingsBundle, kBaseResSetting));
  // A missing string pool is skipped and does not stop the media settings below.
  if (auto* strings = LoadFromEditor<WebGLStringPoolSetting>("misc/setting", "stringpool.asset")) {
    StringPool::ReadDataInSo(*strings);
  }
  SetMediaSettings(LoadFromEditor<WebGLVideoSetting>(kSettingsBundle, WebGLVideoSetting::kAssetName),
                   LoadFromEditor<WebGLWXAudioSetting>(kSettingsBundle, WebGLWXAudioSetting::kAssetName));
}

// The idle-time services go first, so that the scheduler sends what they ask for in the same frame.
void UpdateLoadingServices() {
  WebGLStealDownload::Update();
  WebGLStealLoad::Update();
  WebGLLoadUtility::Update();
  WebGLLoadCache::Update();
  MaterialDatas::Update();
}

void ClearLoadingServices() {
  // Readers of baseRes find null from here until CreateBaseRes runs again. The object itself lives
  // on while another shared pointer holds it.
  WebGLBundleCache::baseRes = nullptr;
  WebGLLoadUtility::Clear();
  WebGLLoadCache::Clear();
  ShaderWarmup::Clear();
  TextWarmup::Clear();
  WebGLStealDownload::Clear();
  WebGLStealLoad::Clear();
  WebGLAssetPools::DestroyGlobalPoolData();
}

}  // namespace Quorvel
