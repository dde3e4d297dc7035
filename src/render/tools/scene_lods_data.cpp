/*
 * Lists the members of the scene's level-of-detail data under their names, with one Describe for
 * each record type. The records are described by free functions in their own namespace, where
 * argument-dependent lookup can find them from a template that is handed a record; the asset
 * itself uses a member.
 */
#include "render/tools/scene_lods_data.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {

// Internal to this file, as are the overloads below, so code elsewhere cannot call them by name.
static void Describe(Fields& f, SceneLODsData::TransformPath& item) { f.Field("path", item.path); }

static void Describe(Fields& f, SceneLODsData::SceneLODInfo& lod) {
  f.Field("key", lod.key);
  f.Field("level", lod.level);
  f.Field("screenSize", lod.screenSize);
  f.Field("bundleName", lod.bundleName);
  f.Field("assetName", lod.assetName);
  f.Field("subAssetName", lod.subAssetName);
}

static void Describe(Fields& f, SceneLODsData::SceneMeshInfo& mesh) {
  f.Field("key", mesh.key);
  f.Field("orginalGuid", mesh.orginalGuid);
  f.Field("orginalFileID", mesh.orginalFileID);
  f.Field("lodCount", mesh.lodCount);
  f.Field("cullScreenSize", mesh.cullScreenSize);
  f.Field("lods", mesh.lods);
}

static void Describe(Fields& f, SceneLODsData::LightMapInfo& info) {
  f.Field("level", info.level);
  f.Field("lightMapIndex", info.lightMapIndex);
  f.Field("lightmapScaleOffset", info.lightmapScaleOffset);
}

static void Describe(Fields& f, SceneLODsData::SceneLightMapInfo& item) {
  f.Field("lightMapInfos", item.lightMapInfos);
}

static void Describe(Fields& f, SceneLODsData::LightMapTexture& item) {
  f.Field("lightmapColors", item.lightmapColors);
}

static void Describe(Fields& f, SceneLODsData::LodScaleInLightMaps& item) { f.Field("scales", item.scales); }

// A member added to the class needs a line here, and one added to a record needs it in that
// record's overload, or Fields will not see it.
void SceneLODsData::Describe(Fields& f) {
  f.Field("transformPaths", transformPaths);
  f.Field("meshInfos", meshInfos);
  f.Field("indexMap", indexMap);
  f.Field("lightMapInfos", lightMapInfos);
  f.Field("lightMapTextures", lightMapTextures);
  f.Field("lodScaleInLightMaps", lodScaleInLightMaps);
}

}  // namespace Quorvel
