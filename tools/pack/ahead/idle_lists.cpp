/*
 * Packs the lists of bundles to download and assets to load in idle time. Each setting in the JSON
 * file becomes two sections, and both kinds of list pass through one template that reads the
 * shared fields, while a reader passed in handles what differs. Names become string ids on the
 * way, and a bad entry is reported at its own JSON node.
 */
#include "tools/pack/ahead/idle_lists.h"

#include <algorithm>

#include "entity/idle/steal_download.h"
#include "entity/idle/steal_load.h"
#include "platform/assets/object_template.h"
#include "tools/pack/context.h"
#include "tools/pack/source/json_fields.h"

namespace Quorvel::Pack {
namespace {

using AssetType = WebGLStealLoad::AssetType;
using Section = Context::Section;

constexpr std::string_view kIdleList = "idle.json";
constexpr std::pair<Section, Section> kSections[] = {{Section::StealDownload, Section::StealLoad},
                                                     {Section::StealDownload1, Section::StealLoad1}};

AssetType TypeOf(const SourceAsset& asset, const JsonNode& name) {
  // The first object with a known type decides, so the order of the asset's objects counts: a
  // texture before a template gives Texture.
  for (const Ref<Asset> object : asset.objects) {
    if (object->IsA(ObjectTemplate::kType)) return AssetType::GameObject;
    for (const AssetType type : {AssetType::Texture, AssetType::Mesh, AssetType::AnimClip, AssetType::SpriteAtlas}) {
      if (object->IsA(*WebGLStealLoad::TryGetType(type))) return type;
    }
  }
  name.Fail("only textures, meshes, animation clips, templates and whole atlases can be loaded in idle time");
}

WebGLStealDownload::LoadAbItem ReadDownload(Context& context, const JsonNode& entry, JsonFields& fields) {
  const JsonNode bundle = entry.At("bundle");
  if (!context.bundles.contains(bundle.Text())) bundle.Fail("there is no bundle \"{}\"", bundle.Text());
  // The name was read from the entry directly, so it is taken from the fields by hand before
  // WriteLists calls Finish.
  fields.Take("bundle");
  return {context.StringId(bundle.Text())};
}

WebGLStealLoad::LoadAssetItem ReadLoad(Context& context, const JsonNode& entry, JsonFields& fields) {
  const JsonNode name = entry.At("asset");
  const SourceAsset& asset = context.assets.Named(name);
  if (asset.IsInPackage()) name.Fail("{} is in the package; this needs an asset under content/", asset.file);
  WebGLStealLoad::LoadAssetItem item{context.StringId(asset.bundle), context.StringId(asset.name)};
  item.assetType = TypeOf(asset, name);
  fields.Take("asset");
  fields.Field("prof", item.prof);
  fields.Field("sex", item.sex);
  return item;
}

// Both counts stand before both lists. An entry is in the low memory list too unless it says
// otherwise, and equal levels keep the file's order: levels 2, 1, 1 with the second entry kept out
// of low memory give counts 3 and 2, then entries 2, 3, 1 and 3, 1.
template <class Item>
Bytes WriteLists(Context& context, const std::vector<JsonNode>& entries,
                 Item (*read)(Context&, const JsonNode&, JsonFields&)) {
  std::vector<Item> usual, low;
  for (const JsonNode& entry : entries) {
    JsonFields fields(context, entry);
    Item item = read(context, entry, fields);
    bool lowMemory = true;
    fields.Field("level", item.level);
    fields.Field("lowMemory", lowMemory);
    fields.Finish();
    usual.push_back(item);
    if (lowMemory) low.push_back(item);
  }

  ByteWriter out;
  out.Int32(static_cast<int32_t>(usual.size())).Int32(static_cast<int32_t>(low.size()));
  for (std::vector<Item>* list : {&usual, &low}) {
    std::ranges::stable_sort(*list, {}, &Item::level);
    for (const Item& item : *list) out.Write(item);
  }
  return out.Take();
}

}  // namespace

void WriteIdleLists(Context& context) {
  if (!context.tree.Has(kIdleList)) return;
  const std::vector<JsonNode> settings = context.tree.ReadJson(kIdleList).Items();
  for (size_t i = 0; i < settings.size(); ++i) {
    const JsonNode& setting = settings[i];
    // Checked before the index is used: a third setting has no pair of sections.
    if (i >= std::size(kSections)) setting.Fail("the client chooses between {} settings at most", std::size(kSections));
    setting.AllowOnly({"download", "load"});
    context.SetSection(kSections[i].first, WriteLists(context, setting.ItemsOf("download"), ReadDownload));
    context.SetSection(kSections[i].second, WriteLists(context, setting.ItemsOf("load"), ReadLoad));
  }
}

}  // namespace Quorvel::Pack
