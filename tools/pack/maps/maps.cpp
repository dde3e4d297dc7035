/*
 * Imports maps one by one and then writes what they have in common. ImportMap reads a map,
 * publishes its pack and, where asked, adds a classic scene and a walk grid. The grids and map
 * names gather in a Maps object shared through the context. WriteMapData turns that object into a
 * section and a login script, so it has to run after the last ImportMap.
 */
#include "tools/pack/maps/maps.h"

#include <algorithm>

#include "platform/assets/archive/archive_format.h"
#include "platform/assets/object_template.h"
#include "platform/assets/resources.h"
#include "scenes/atmosphere/background_dome.h"
#include "scenes/path/scene_logic_data.h"
#include "scenes/streaming/scene_engine.h"
#include "tools/pack/context.h"
#include "tools/pack/maps/classic_scene.h"
#include "tools/pack/maps/map_reader.h"
#include "tools/pack/output/bundles.h"
#include "tools/pack/output/script_packs.h"
#include "tools/pack/source/json_fields.h"

namespace Quorvel::Pack {
namespace {

constexpr std::string_view kGridScript = "walk_grids";

/// The colour of each GridCellType in a mask, in the order of the types.
constexpr Color32 kCellColors[] = {
    {0, 0, 0},        // Obstacle
    {255, 255, 255},  // Way
    {0, 255, 0},      // Safe
    {128, 128, 128},  // ObstacleWay
    {0, 0, 255},      // Water
    {255, 255, 0},    // Road
    {0, 255, 255},    // WaterRipple
    {255, 0, 0},      // ClientBlock
    {128, 0, 128},    // Tunnel
    {255, 128, 0},    // Border
    {255, 0, 255},    // HighArea
};

struct Maps {
  /// From each map's name to its file.
  std::map<std::string, std::string> files;
  // One for each map with a "walk" part, with scene ids that differ.
  std::vector<RSceneLogicDatas::Mask> masks;
  /// What a script must know to load each grid, as the rows of a Lua table.
  std::string gridRows;
};

// A cell's value is the place of its colour in kCellColors, so pure blue becomes 4.
Bytes CellsOf(const Picture& picture, const JsonNode& blame) {
  Bytes cells;
  for (const Color32 pixel : picture.pixels) {
    // Leaves out the pixel's alpha, so transparency in the mask makes no difference.
    const auto* type = std::ranges::find(kCellColors, Color32{pixel.r, pixel.g, pixel.b});
    if (type == std::end(kCellColors)) {
      const auto index = static_cast<int>(cells.size());
      // Pixels are stored from the bottom row up, but the message counts rows from the top, as
      // paint programs do. In a picture of 10 by 4, index 25 is column 5 of stored row 2, reported
      // as 5, 1.
      blame.Fail("the pixel {}, {} is #{:02X}{:02X}{:02X}, which stands for no kind of cell", index % picture.width,
                 picture.height - 1 - index / picture.width, pixel.r, pixel.g, pixel.b);
    }
    cells.push_back(static_cast<uint8_t>(type - kCellColors));
  }
  return cells;
}

void ReadWalkGrid(Context& context, const JsonNode& node, std::string_view sceneName) {
  node.AllowOnly({"sceneId", "mask"});
  Maps& maps = context.Shared<Maps>();
  int32_t sceneId = 0;
  JsonFields(context, node).Field("sceneId", sceneId);
  // An id that is left out stays 0 and is refused here as well.
  if (std::ranges::count(maps.masks, sceneId, &RSceneLogicDatas::Mask::sceneId) > 0 || sceneId < 1) {
    node.At("sceneId").Fail("expected a number from 1 up that no other map has");
  }
  const JsonNode name = node.At("mask");
  const Picture picture = static_cast<Texture2D&>(context.assets.Resolve(name, Texture2D::kType)).GetPicture();
  const RSceneLogicDatas::Mask& mask = maps.masks.emplace_back(
      sceneId, static_cast<int16_t>(picture.width), static_cast<int16_t>(picture.height), CellsOf(picture, name));
  // `valuedCount` is the number of cells that are not 0, which means not Obstacle: the cells 0, 1,
  // 1, 4 give 3.
  maps.gridRows += fmt::format("  [{}] = {{name = \"{}\", width = {}, height = {}, valuedCount = {}}},\n", sceneId,
                               sceneName, mask.width, mask.height, std::ranges::count_if(mask.cells, std::identity()));
}

void AddEmptyScene(Context& context, std::string_view blame) {
  const std::string name = fmt::format("{}.scene", RSceneEngine::kEmptySceneName);
  // A scene of that name that the game brings itself is kept.
  if (context.assets.Find({}, name)) return;
  SceneObject& holder = *ObjectTemplate::NewRoot(RSceneEngine::kEmptySceneName);
  ObjectTemplate::NewRoot(RSceneEngine::kRootName)->GetTransform().SetParent(&holder.GetTransform());
  context.assets.Declare(blame, {}, name).Add<SceneAsset>().SetRoot(holder);
}

void AddSkyMaterial(Context& context, std::string_view blame) {
  constexpr std::string_view kShader = "Shaders/Quorvel/SkyDome";
  if (const SourceAsset* own = context.assets.Find(kMaterialsBundle, RBackgroundDome::kMaterialName)) {
    // The game's own material is kept too, but it must hold an object that can be loaded by name.
    if (own->objects.empty()) throw SourceError(own->file, "the material of the maps' sky needs \"asAsset\": true");
    return;
  }
  Shader* shader = Resources::Load<Shader>(kShader);
  shader->SetLocation({{}, std::string(kShader)});
  context.assets.Declare(blame, kMaterialsBundle, RBackgroundDome::kMaterialName).Add<Material>(shader);
}

}  // namespace

void ImportMap(Context& context, SourceAsset& asset) {
  if (asset.IsInPackage()) throw SourceError(asset.file, "a map belongs under content/");
  const std::string sceneName = fmt::format("{}_main", ArchiveFormat::Stem(asset.name));
  // Claims the name before any work is done. A "hill" in each of two folders would make
  // "hill_main" twice, so the second one fails.
  if (const auto [other, isNew] = context.Shared<Maps>().files.emplace(sceneName, asset.file); !isNew) {
    throw SourceError(asset.file, fmt::format("{} has the same name, and maps are found by name alone", other->second));
  }
  const JsonNode root = context.tree.ReadJson(asset.file);
  const RSceneData data = ReadMap(context, root, sceneName);
  // "classic": false is the same as leaving it out.
  if (const auto classic = root.Find("classic"); classic && classic->Bool()) {
    AddClassicScene(context, asset.file, data, sceneName);
  }
  AddListedPack(context, "lzmas/" + sceneName, WritePack(data.Write(), PackEncoding::Stored));
  if (const auto walk = root.Find("walk")) ReadWalkGrid(context, *walk, sceneName);
}

// The section is written even without maps, while the scene, the material and the script need at
// least one. The map whose name sorts first is given as the source of the shared assets.
void WriteMapData(Context& context) {
  const Maps& maps = context.Shared<Maps>();
  context.SetSection(Context::Section::RSceneLogicDatas, RSceneLogicDatas::Write(maps.masks));
  if (maps.files.empty()) return;
  const std::string& blame = maps.files.begin()->second;
  AddEmptyScene(context, blame);
  AddSkyMaterial(context, blame);
  AddLoginScript(context, kGridScript, fmt::format("return {{\n{}}}\n", maps.gridRows));
}

}  // namespace Quorvel::Pack
