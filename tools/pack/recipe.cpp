/*
 * Holds the packer's work as three constant tables: which function imports which file ending,
 * which settings must exist, and which steps run. PackGame calls the steps one after another with
 * the same Context, so a step sees what the earlier ones left there. A step returns nothing and
 * stops the run by throwing. The order of the steps therefore carries meaning, while the order of
 * the importers does not, as the longest ending wins.
 */
#include "tools/pack/recipe.h"

#include "entity/runtime/rgui_engine.h"
#include "hosts/audio/audio_setting.h"
#include "hosts/video/video_setting.h"
#include "loading/residency/base_res.h"
#include "pools/lods/ui_lods.h"
#include "pools/lods/ui_min_lods.h"
#include "render/modules/keyword_table.h"
#include "scenes/quality/quality_config.h"
#include "tools/pack/ahead/idle_lists.h"
#include "tools/pack/ahead/lod_packs.h"
#include "tools/pack/entity/entity_steps.h"
#include "tools/pack/importers/asset_steps.h"
#include "tools/pack/importers/atlases.h"
#include "tools/pack/importers/emoji.h"
#include "tools/pack/importers/file_importers.h"
#include "tools/pack/importers/object_trees.h"
#include "tools/pack/importers/skeletons.h"
#include "tools/pack/maps/maps.h"
#include "tools/pack/materials/materials.h"
#include "tools/pack/media/media_files.h"
#include "tools/pack/meshes/mesh_importers.h"
#include "tools/pack/output/bundles.h"
#include "tools/pack/output/package.h"
#include "tools/pack/output/script_packs.h"
#include "tools/pack/output/startup.h"

namespace Quorvel::Pack {

// A bare ".json" is not listed, so "hero.png.json", the name under which SourceTree looks for the
// options of "hero.png", fits no importer. Endings that share a function differ only in their
// spelling here; the function must cope with each of them.
std::span<const Importer> Importers() {
  // Static, because the returned span only points at the table and must outlive the call. The same
  // holds for the two tables below.
  static constexpr Importer kImporters[] = {
      {".asset.json", ImportSetting},       //
      {".prefab.json", ImportTemplate},     //
      {".scene.json", ImportScene},         //
      {".map.json", ImportMap},             //
      {".png", ImportPicture},              //
      {".jpg", ImportPicture},              //
      {".jpeg", ImportPicture},             //
      {".ttf", ImportFont},                 //
      {".otf", ImportFont},                 //
      {".wav", ImportSound},                //
      {".mp3", ImportSound},                //
      {".font.json", ImportBitmapFont},     //
      {".glsl", ImportShader},              //
      {".mat.json", ImportMaterial},        //
      {".mesh.json", ImportPrimitiveMesh},  //
      {".gltf", ImportGltfMesh},            //
      {".glb", ImportGltfMesh},             //
      {".txt", ImportText},                 //
      {".bytes", ImportText},               //
      {".atlas", ImportText},               //
      {".skel.json", ImportSkeleton},       //
  };
  return kImporters;
}

// Pairs each asset name with the type whose default values fill it. Names written out here must be
// kept equal to the ones that the client asks for; the others come from a constant of the type
// itself.
std::span<const DefaultSetting> DefaultSettings() {
  static constexpr DefaultSetting kSettings[] = {
      {"baseressetting.asset", &WebGLBaseResSetting::kType},
      {"rguisetting.asset", &RGUISetting::kType},
      {"optimizeshaderkeywordasset.asset", &OptimizeShaderKeywordAsset::kType},
      {"qualityconfig.asset", &QualityConfig::kType},
      {UILodsSetting::kAssetName, &UILodsSetting::kType},
      {UIMinLodsSetting::kAssetName, &UIMinLodsSetting::kType},
      {WebGLWXAudioSetting::kAssetName, &WebGLWXAudioSetting::kType},
      {WebGLVideoSetting::kAssetName, &WebGLVideoSetting::kType},
  };
  return kSettings;
}

// A new step belongs in the group whose promise it keeps: one that changes an asset must run
// before WritePackageArchive. One that reads source files must run before RefuseUnclaimedFiles,
// since reading is what claims a file. WriteStartup stays last, because it derives the version
// from the configuration and publishes the start-up packs as they are then; a pack added later
// would not reach the CDN.
std::span<const BuildStep> BuildSteps() {
  static constexpr BuildStep kSteps[] = {
      // Files that belong together are claimed before each of the rest becomes an asset of its own.
      CopyPackageFiles,
      DeclareEntityTemplates,
      DeclareEmoji,
      DeclareAtlases,
      PublishSounds,
      PublishVideos,
      DeclareAssets,
      DeclareDefaultSettings,
      DeclareEmojiMaterial,

      // Assets, and the tables and assets that are made from them.
      OfferMaterialNames,
      ImportAssets,
      WriteMapData,
      WriteMaterialTable,
      WriteEntityData,
      WriteLodPacks,

      // From here on the assets are final.
      WritePackageArchive,
      WriteBundles,

      // Packs.
      WriteBundlePacks,
      WriteScriptPacks,
      WriteIdleLists,

      // From here on the strings and sections are final.
      RefuseUnclaimedFiles,
      WritePackageList,
      WriteStartup,
  };
  return kSteps;
}

}  // namespace Quorvel::Pack
