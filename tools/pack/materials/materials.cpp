/*
 * Turns shader and material sources into engine objects or into rows of one material table, and
 * writes that table out. A material in the package, or one that asks to be an asset, becomes a
 * Material of its own; the others go to a TableBuilder shared through the context, which stores
 * equal names, values, textures, keyword sets and property lists once and links them by index. Ids
 * are positions in the table, so rows are appended and not moved. Writing belongs at the end,
 * after the imports and the reduced textures, because it takes the table as it stands and derives
 * the template materials and the warm-up data from the shaders used so far.
 */
#include "tools/pack/materials/materials.h"

#include <fmt/ranges.h>

#include <set>

#include "platform/graphics/resources/material.h"
#include "pools/materials/material_table.h"
#include "pools/materials/shader_warmup.h"
#include "tools/pack/context.h"
#include "tools/pack/entity/window_reader.h"
#include "tools/pack/materials/material_source.h"
#include "tools/pack/output/bundles.h"

namespace Quorvel::Pack {
namespace {

using Keywords = std::vector<std::string>;

/// Gathers the table. Equal rows of its pools are stored once.
class TableBuilder {
 public:
  /// A shader of the table, and the keyword sets that its materials use.
  struct UsedShader {
    Shader* shader;
    std::string firstUser;
    // Two materials with the same keywords give one variant. This relies on the lists being
    // sorted, since {A, B} and {B, A} would count as two.
    std::set<Keywords> variants;
  };

  // Row 0 is an empty one, so the first material gets the id 1.
  TableBuilder() { table.matDatas.emplace_back(); }

  void Add(Context& context, const SourceAsset& asset, const MaterialSource& source) {
    // Kept for the calls below: Intern names it in its error, and AddShader notes it as a new
    // shader's first user.
    file_ = asset.file;
    MaterialTable::MaterialDataItem record{.shaderIndex = AddShader(context, *source.shader),
                                           .keywordIndex = AddKeywords(source.keywords),
                                           .renderQueue = source.renderQueue};
    shaders[record.shaderIndex].variants.insert(source.keywords);

    std::vector<MaterialTable::PropertyItem> values;
    for (const MaterialSource::Property& property : source.properties) {
      values.push_back(AddValue(context, *property.declared, property.value));
      // The n-th index belongs to the n-th property that has a texture. AddReduced counts its
      // slots in the same way.
      if (property.texture) record.textureIndices.push_back(AddTexture(context, property));
    }
    record.propertiePoolIndex = Intern(propertyLists_, values, table.propertiesPools, values);

    // The id is the position that the record takes in the next line, so it must be read before the
    // push.
    const int32_t id = ids[&asset] = static_cast<int32_t>(table.matDatas.size());
    table.matDatas.push_back(std::move(record));
    // The source outlives the import: AddReduced walks its properties again, and
    // OfferMaterialNames builds assets from it.
    sources[id] = source;
    if (asset.bundle == kMaterialsBundle) table.miscAbMaterials.push_back({context.StringId(asset.name), id});
  }

  // Walks the textures in the order in which Add stored them. An id that Add did not give out, 0
  // included, makes at() throw.
  void AddReduced(int32_t id, const std::function<int32_t(const JsonNode&)>& reduce) {
    size_t slot = 0;
    for (const MaterialSource::Property& property : sources.at(id).properties) {
      if (!property.texture) continue;
      // A copy, because other materials may share the row. If materials 1 and 2 both use row 5 and
      // 1 gets a reduced texture, the changed item becomes a new row, say 9, for 1, while 2 stays
      // at 5. An item that has its reduced texture already finds its old row again.
      MaterialTable::TextureItem item = table.texturePools[table.matDatas[id].textureIndices[slot]];
      if (item.guidStrIdLod1 < 1) item.guidStrIdLod1 = reduce(*property.texture);
      table.matDatas[id].textureIndices[slot++] = Intern(textures_, item, table.texturePools, item);
    }
  }

  MaterialTable table;
  std::vector<UsedShader> shaders;
  std::map<const SourceAsset*, int32_t> ids;
  std::map<int32_t, MaterialSource> sources;

 private:
  // Gives the index of the row stored for this key, and appends the row if the key is new. The
  // index type comes from the map and sets the limit: with int16_t the last index is 32767, so the
  // 32769th row is refused.
  template <class Key, class Index, class Row>
  Index Intern(std::map<Key, Index>& indices, const Key& key, std::vector<Row>& pool, const Row& row) const {
    const auto [entry, isNew] = indices.try_emplace(key, static_cast<Index>(pool.size()));
    if (isNew && !std::in_range<Index>(pool.size())) throw SourceError(file_, "the material table is full");
    if (isNew) pool.push_back(row);
    return entry->second;
  }

  int16_t AddName(Context& context, PropertyId id) {
    return Intern(names_, id, table.propertyNamePools, {id.Name(), context.StringId(id.Name()), id});
  }

  int16_t AddKeywords(const Keywords& keywords) {
    return Intern(keywordSets_, keywords, table.keywordsPools,
                  std::vector<PropertyId>(keywords.begin(), keywords.end()));
  }

  // A float is stored in the item itself, from x. The other types keep 0 there and point to a row
  // of the pool of four floats; a texture's row holds its scale and offset.
  MaterialTable::PropertyItem AddValue(Context& context, const ShaderProperty& declared, Vector4 value) {
    using enum MaterialTable::PropertyType;
    const int16_t name = AddName(context, declared.id);
    if (declared.type == ShaderProperty::Type::Float) return {name, Float, value.x};
    const auto type = declared.IsTexture()                           ? ScaleOffset
                      : declared.type == ShaderProperty::Type::Color ? Color
                                                                     : Vector;
    return {name, type, 0, Intern(float4s_, {value.x, value.y, value.z, value.w}, table.float4Pools, value)};
  }

  uint16_t AddTexture(Context& context, const MaterialSource::Property& property) {
    const auto idOf = [&](const JsonNode& name) {
      context.assets.Resolve(name, Texture::kType);  // Refuses any other kind of asset.
      return context.AssetId(name);
    };
    // A last id of 0 means that there is no reduced texture, which is what AddReduced looks for.
    const MaterialTable::TextureItem item{AddName(context, property.declared->id), idOf(*property.texture),
                                          property.reducedTexture ? idOf(*property.reducedTexture) : 0};
    return Intern(textures_, item, table.texturePools, item);
  }

  // Default values go into the same pool of lists as the materials' values, so a material that
  // repeats the defaults in the same order shares their row. Textures are left out of the
  // defaults.
  int16_t AddShader(Context& context, Shader& shader) {
    std::vector<MaterialTable::PropertyItem> defaults;
    for (const ShaderProperty& property : shader.Properties()) {
      if (!property.IsTexture()) defaults.push_back(AddValue(context, property, property.value));
    }
    const int16_t defaultsIndex = Intern(propertyLists_, defaults, table.propertiesPools, defaults);
    const int16_t index = Intern(shaderIndices_, &shader, table.shaders, {shader.Name(), defaultsIndex});
    // Both lists grow together, so shaders[i] describes table.shaders[i]. With two shaders known,
    // a third gets index 2, which equals the size, and is added; a known one gets 0 or 1.
    if (index == std::ssize(shaders)) shaders.push_back({&shader, file_});
    return index;
  }

  std::string file_;
  std::map<PropertyId, int16_t> names_;
  std::map<std::array<float, 4>, int16_t> float4s_;
  std::map<std::vector<MaterialTable::PropertyItem>, int16_t> propertyLists_;
  std::map<MaterialTable::TextureItem, uint16_t> textures_;
  std::map<Keywords, int16_t> keywordSets_;
  std::map<Shader*, int16_t> shaderIndices_;
};

/// An asset has its full textures from the start.
Material& FillAsset(Context& context, Material& material, const MaterialSource& source) {
  material.SetShader(source.shader);
  material.SetRenderQueue(source.renderQueue);
  for (const std::string& keyword : source.keywords) material.EnableKeyword(keyword);
  for (const auto& [declared, value, texture, reducedTexture] : source.properties) {
    if (texture) material.SetTexture(declared->id, Cast<Texture>(&context.assets.Resolve(*texture, Texture::kType)));
    // A texture's value is its scale and offset, which has a property id apart from the texture's
    // own. Floats pass through here too, with their number in x.
    material.SetVector(declared->IsTexture() ? declared->id.ScaleOffset() : declared->id, value);
  }
  return material;
}

template <class T>
T& AddToShaders(Context& context, std::string_view blame, std::string_view name) {
  return context.assets.Declare(blame, kShadersBundle, name).Add<T>();
}

// Needs at least one shader, as the first one's user is blamed for the shared assets.
void AddWarmup(Context& context, std::span<const TableBuilder::UsedShader> shaders) {
  const std::string& blame = shaders.front().firstUser;
  auto& collection = AddToShaders<ShaderVariantCollection>(context, blame, ShaderWarmup::kCollectionName);
  // The content may bring its own setting, which is then added to; otherwise a new one is
  // declared. Only the first case can leave `setting` null, so `own` is not null where the error
  // uses it.
  SourceAsset* own = context.assets.Find(kShadersBundle, ShaderWarmup::kSettingName);
  auto* setting = own ? Cast<ShaderWarmupSetting>(own->objects.at(0).Get())
                      : &AddToShaders<ShaderWarmupSetting>(context, blame, ShaderWarmup::kSettingName);
  if (!setting) throw SourceError(own->file, "an asset of this name must be a ShaderWarmupSetting");

  for (const auto& [shader, firstUser, variants] : shaders) {
    AddToShaders<Material>(context, firstUser, ShaderWarmupSetting::LookupName(shader->Name()) + ".mat")
        .SetShader(shader);
    for (const Keywords& keywords : variants) {
      collection.variants.push_back({shader->Name(), keywords});
      // The setting takes the keywords as one text, where the collection takes the list: {"A",
      // "B"} becomes "A B".
      setting->shaderVariants.push_back({shader->Name(), 0, fmt::to_string(fmt::join(keywords, " "))});
    }
  }
}

}  // namespace

void ImportShader(Context& context, SourceAsset& asset) {
  // The templates of the material table are loaded at start-up, when no other bundle is open.
  if (!asset.IsInPackage() && asset.bundle != kShadersBundle) {
    throw SourceError(asset.file, "a shader belongs in content/shaders or in the package");
  }
  auto& shader = asset.Add<Shader>();
  if (const Result<> parsed = shader.SetText(AsText(context.tree.Read(asset.file))); !parsed) {
    throw SourceError(asset.file, parsed.Error());
  }
  // The table row, the template material and the warm-up entries are all made from this name.
  if (shader.Name().empty()) throw SourceError(asset.file, "it needs a name: #pragma shader NAME");
}

void ImportMaterial(Context& context, SourceAsset& asset) {
  const MaterialSource source = MaterialSource::Read(context, context.tree.ReadJson(asset.file));
  if (source.asAsset || asset.IsInPackage()) {
    FillAsset(context, asset.Add<Material>(), source);
  } else {
    context.Shared<TableBuilder>().Add(context, asset, source);
  }
}

int32_t MaterialId(Context& context, const JsonNode& name) {
  SourceAsset& asset = context.assets.Named(name);
  // The id exists only once the material has been imported, so this comes before the search. A
  // material that became an asset has no id and fails below.
  context.assets.Import(asset);
  const auto& ids = context.Shared<TableBuilder>().ids;
  const auto found = ids.find(&asset);
  if (found == ids.end()) name.Fail("{} is no material of the table", asset.file);
  return found->second;
}

void AddReducedTextures(Context& context, int32_t materialId, const std::function<int32_t(const JsonNode&)>& reduce) {
  context.Shared<TableBuilder>().AddReduced(materialId, reduce);
}

void OfferMaterialNames(Context& context) {
  auto& names = context.Shared<MaterialNames>();
  names.idOf = std::bind_front(MaterialId, std::ref(context));
  // Makes a new material at each call, from the source that Add kept. Both functions hold the
  // context by reference, so it must outlive them.
  names.assetOf = [&context](int32_t id) -> Object* {
    return &FillAsset(context, context.assets.MakeUnlisted<Material>(), context.Shared<TableBuilder>().sources.at(id));
  };
}

void WriteMaterialTable(Context& context) {
  const auto& builder = context.Shared<TableBuilder>();
  context.SetSection(Context::Section::MaterialDatas, builder.table.Write());
  for (const TableBuilder::UsedShader& used : builder.shaders) {
    AddToShaders<Material>(context, used.firstUser, TemplateMaterialName(used.shader->Name())).SetShader(used.shader);
  }
  // Without shaders there is no first user to blame, and nothing to warm up.
  if (!builder.shaders.empty()) AddWarmup(context, builder.shaders);
}

}  // namespace Quorvel::Pack
