/*
 * Turns the records of the material table into live materials and counts their users.
 * ReadDataInBuffer fills the table and empties the cache, so Initialize has to follow it before
 * materials can be had. A shared material is built at its first request, from a pooled material or
 * a new one, and the table then writes the record's values into it. A clone holds a reference of
 * its shared material, which keeps that one in use meanwhile. The last release puts a material on
 * the cleanup list, and Update later resets it into the pool of its shader, which serves shared
 * materials and clones alike.
 */
#include "pools/materials/material_datas.h"

#include <ranges>

#include "foundation/log/logs.h"
#include "foundation/text/string_map.h"
#include "loading/tables/string_pool.h"
#include "platform/assets/archive/archive.h"
#include "platform/graphics/resources/material.h"
#include "platform/objects/log.h"
#include "pools/materials/material_table.h"

namespace Quorvel {
namespace {

/// Exists while anyone holds the material or a clone of it.
struct SharedMaterialItem {
  Ref<Material> material;
  // One for each GetSharedMaterial and one for each clone. With one user and one clone it is 2,
  // and the material stays in use until both are released.
  int32_t refCount = 0;
  std::vector<Ref<Material>> clones;
};

struct CloneItem {
  int32_t materialId = 0;
  PropertyId keyword;
  /// The users of a keyword clone; 0 for a private one.
  int32_t keywordRefCount = 0;
};

struct ShaderItem {
  Ref<Material> templateMaterial;
  // Null if the template was not found; GetSharedMaterial then returns null for materials of this
  // shader.
  Ref<Shader> shader;
  std::vector<Ref<Material>> pool;
};

struct CleanupMaterialItem {
  Ref<Material> material;
  int32_t materialId = 0;
};

/// Empty while the cache is off. The vectors run parallel to the table's.
struct Cache {
  std::vector<ShaderItem> shaders;
  std::vector<SharedMaterialItem> shared;
  std::vector<MaterialTextures> attachTextures;
  StringMap<int32_t> idsByName;
  std::unordered_map<Ref<Material>, int32_t> idsOfShared;
  std::unordered_map<Ref<Material>, CloneItem> clones;
  // Released but not yet reset. What waits here counts neither as in use nor as pooled.
  std::vector<CleanupMaterialItem> cleanupList;
  int32_t poolMaterialCount = 0;
};

MaterialTable table;
Cache cache;

template <class... Args>
void LogOnce(fmt::format_string<Args...> format, Args&&... args) {
  WebGLLogs::LogError(WebGLLogType::Error_One, fmt::format(format, std::forward<Args>(args)...));
}

// Initialize sizes this vector, so the answer is false before it and again after OnGameStop.
bool IsOn() { return !cache.shared.empty(); }
// Id 0 is refused: with five records, the valid ids are 1 to 4.
bool IsValidId(int32_t materialId) { return materialId > 0 && materialId < std::ssize(cache.shared); }
ShaderItem& ShaderOf(int32_t materialId) { return cache.shaders[table.matDatas[materialId].shaderIndex]; }

// A pooled material may have been destroyed elsewhere, so dead entries are dropped until a live
// one turns up. Each pop lowers the count, dead or not. Null tells the caller to make a material
// itself.
Material* TryGetMatInPool(ShaderItem& shader) {
  Material* material = nullptr;
  while (!material && !shader.pool.empty()) {
    material = shader.pool.back().Get();
    shader.pool.pop_back();
    --cache.poolMaterialCount;
  }
  return material;
}

// Reset has taken the textures off a pooled material and Apply sets none, so a clone from the pool
// must get them from the shared material. Empty slots are skipped.
void CopyTextures(Material& clone, const Material& shared) {
  for (const ShaderProperty& property : shared.UsableShader().Properties()) {
    Texture* texture = property.IsTexture() ? shared.GetTexture(property.id) : nullptr;
    if (!texture) continue;
    clone.SetTexture(property.id, texture);
    clone.SetTextureScale(property.id, shared.GetTextureScale(property.id));
    clone.SetTextureOffset(property.id, shared.GetTextureOffset(property.id));
  }
}

// Private clones have a keyword count of 0 and are passed over, so no caller is given another's
// private copy. Each listed clone must have its record in the clone map, as at() throws otherwise.
Material* FindKeywordClone(Material& shared, PropertyId keyword) {
  const auto id = cache.idsOfShared.find(&shared);
  if (id == cache.idsOfShared.end()) return nullptr;
  for (const Ref<Material> clone : cache.shared[id->second].clones) {
    const CloneItem& item = cache.clones.at(clone);
    if (clone && item.keywordRefCount > 0 && item.keyword == keyword) return clone.Get();
  }
  return nullptr;
}

MaterialTextures DescribeTextures(const MaterialTable::MaterialDataItem& record) {
  std::vector<MaterialTexture> textures;
  for (const uint16_t index : record.textureIndices) {
    const MaterialTable::TextureItem& texture = table.texturePools[index];
    textures.push_back({table.propertyNamePools[texture.nameIndex].strId, texture.guidStrId, texture.guidStrIdLod1});
  }
  return std::make_shared<const std::vector<MaterialTexture>>(std::move(textures));
}

}  // namespace

bool MaterialDatas::ReadDataInBuffer(ByteSpan section) {
  OnGameStop();  // What was built from the old table must not meet the new one.
  return table.Read(section);
}

void MaterialDatas::Initialize(Archive& shaders) {
  OnGameStop();
  for (const MaterialTable::ShaderItem& shader : table.shaders) {
    const std::string assetName = TemplateMaterialName(shader.name);
    Material* material = shaders.Load<Material>(assetName);
    if (!material) {
      Log::Error("[MaterialDatas] Initialize失败， 找不到对应的材质球，{}, {}", cache.shaders.size(), assetName);
    }
    // Pushed even when the template is missing, because shaderIndex counts positions in this
    // vector and a gap would shift all later shaders.
    cache.shaders.push_back({material, material ? material->GetShader() : nullptr});
  }
  for (const auto& [name, id] : table.miscAbMaterials) cache.idsByName.emplace(StringPool::GetString(name), id);
  cache.shared.resize(table.matDatas.size());
  cache.attachTextures.resize(table.matDatas.size());
}

void MaterialDatas::Update() {
  if (cache.cleanupList.empty()) return;
  // Takes one entry per call, the latest release first: three waiting materials need three calls.
  // An entry whose material has been destroyed meanwhile uses up a call as well.
  const auto [material, materialId] = cache.cleanupList.back();
  cache.cleanupList.pop_back();
  if (!material) return;

  std::vector<Ref<Material>>& pool = ShaderOf(materialId).pool;
  if (pool.size() >= kMaxPooledPerShader) return DestroyImmediate(material);
  // Apply writes just the values that a record lists, so anything left by the previous user would
  // show through in the next material.
  table.Reset(*material, table.shaders[table.matDatas[materialId].shaderIndex]);
  pool.push_back(material);
  ++cache.poolMaterialCount;
}

void MaterialDatas::OnGameStop() {
  // The cache is off before the first material is destroyed, so a release that arrives later finds
  // IsOn false. A material sits in at most one of the places below, so the loops do not overlap.
  const Cache old = std::exchange(cache, {});
  for (const ShaderItem& shader : old.shaders) {
    DestroyImmediate(shader.templateMaterial);
    for (const Ref<Material> material : shader.pool) DestroyImmediate(material);
  }
  for (const Ref<Material> material : old.idsOfShared | std::views::keys) DestroyImmediate(material);
  for (const Ref<Material> material : old.clones | std::views::keys) DestroyImmediate(material);
  for (const CleanupMaterialItem& item : old.cleanupList) DestroyImmediate(item.material);
}

Material* MaterialDatas::GetSharedMaterial(int32_t materialId) {
  if (!IsValidId(materialId)) return nullptr;
  SharedMaterialItem& item = cache.shared[materialId];
  if (item.refCount == 0) {
    ShaderItem& shader = ShaderOf(materialId);
    // Leaves before anything is changed: no reference is taken, and a later call tries again.
    if (!shader.shader) return nullptr;
    Material* pooled = TryGetMatInPool(shader);
    item.material = pooled ? pooled : New<Material>(shader.shader.Get());
    table.Apply(*item.material, table.matDatas[materialId]);
    // Cloning, IsSharedMaterial and the lookup of clones recognise a shared material by this entry
    // alone.
    cache.idsOfShared[item.material] = materialId;
  } else if (!item.material) {
    LogOnce("[MaterialDatas] GetMaterial Error, BigBug!!!! 材质球被其他地方非法释放");
  }
  ++item.refCount;
  return item.material.Get();
}

void MaterialDatas::ReleaseSharedMaterial(int32_t materialId) {
  if (!IsValidId(materialId)) return;
  SharedMaterialItem& item = cache.shared[materialId];
  if (item.refCount == 0) {
    return LogOnce("[MaterialData] ReleaseSharedMaterial BigBug!!! 释放的材质球不是通过MaterialData创建: {}",
                   materialId);
  }
  if (--item.refCount > 0) return;

  // Clones are left only if someone has released a reference that was theirs.
  for (const Ref<Material> clone : item.clones) cache.clones.erase(clone);
  item.clones.clear();
  cache.idsOfShared.erase(item.material);
  // The slot is empty at once, so a request for the same id before the next Update builds another
  // material instead of reviving this one.
  cache.cleanupList.push_back({std::exchange(item.material, nullptr), materialId});
}

Material* MaterialDatas::GetMiscSharedMaterial(std::string_view assetName) {
  const auto found = cache.idsByName.find(assetName);
  if (found != cache.idsByName.end()) return GetSharedMaterial(found->second);
  // While the cache is off no name is known, so a miss says nothing about the name and is not
  // logged.
  if (IsOn()) {
    Log::Error("[MaterialDatas]GetMiscSharedMaterial失败，misc/material下不存在对应的材质(需小写+后缀)： {}",
               assetName);
  }
  return nullptr;
}

bool MaterialDatas::IsSharedMaterial(Material* material) { return cache.idsOfShared.contains(material); }

Material* MaterialDatas::GetClonedMaterial(Material* material) {
  // No reference is taken when a clone comes back as it is, so the caller must not release it for
  // this call. MaterialMgr detects the case by comparing the result with its source.
  if (!material || IsCloneMaterial(material)) return material;
  const auto found = cache.idsOfShared.find(material);
  if (found == cache.idsOfShared.end()) {
    Log::Error("[MaterialData] GetCloneMaterial BigBug!!! 提供的材质球不是通过MaterialData创建, {}", material->Name());
    return nullptr;
  }

  const int32_t materialId = found->second;
  Material* pooled = TryGetMatInPool(ShaderOf(materialId));
  Material* clone = pooled ? pooled : material->Clone();
  // Done for a fresh copy too: the clone starts with the values that the record lists, even if
  // someone has changed them on the shared material.
  table.Apply(*clone, table.matDatas[materialId]);
  if (pooled) CopyTextures(*clone, *material);

  ++cache.shared[materialId].refCount;
  cache.shared[materialId].clones.push_back(clone);
  // The keyword count stays 0, which marks the clone as private until
  // GetSharedKeywordClonedMaterial raises it.
  cache.clones[clone] = {materialId};
  return clone;
}

void MaterialDatas::ReleaseClonedMaterial(Material* clone) {
  if (!IsOn()) return;
  if (!clone || clone->IsDestroyed()) {
    return LogOnce("[MaterialData] ReleaseClonedMaterial BigBug!!! 克隆材质球已被其他地方非法释放");
  }
  const auto found = cache.clones.find(clone);
  if (found == cache.clones.end()) {
    Log::Error("[MaterialData] ReleaseClonedMaterial BigBug!!！释放的材质球不是通过GetCloneMaterial创建或重复释放1");
    // A clone that is released twice may by now be a shared material that others are drawing with.
    if (!cache.idsOfShared.contains(clone)) DestroyImmediate(clone);
    return;
  }

  // The id is copied first, since erasing the record ends the iterator. The clone also has to
  // leave both containers before its reference is given up, because a last release clears whatever
  // is still listed.
  const int32_t materialId = found->second.materialId;
  cache.clones.erase(found);
  std::erase(cache.shared[materialId].clones, clone);
  cache.cleanupList.push_back({clone, materialId});
  ReleaseSharedMaterial(materialId);
}

Material* MaterialDatas::GetSharedKeywordClonedMaterial(Material* sharedMaterial, std::string_view keyword) {
  if (!sharedMaterial) return nullptr;
  if (IsCloneMaterial(sharedMaterial)) {
    Log::Error("[MaterialData] GetSharedKeywordClonedMaterial BigBug!!! 提供的材质球必须是共享材质球 {}",
               sharedMaterial->Name());
    return nullptr;
  }

  const PropertyId keywordId = keyword;
  Material* clone = FindKeywordClone(*sharedMaterial, keywordId);
  if (!clone) {
    clone = GetClonedMaterial(sharedMaterial);
    if (!clone) return nullptr;
    clone->EnableKeyword(keywordId);
  }
  // All users of a keyword clone share one reference of the shared material. Three requests for
  // the same keyword give a keyword count of 3 but raise the material's own count by 1.
  CloneItem& item = cache.clones.at(clone);
  item.keyword = keywordId;
  ++item.keywordRefCount;
  return clone;
}

// Gives up one user. While others remain the clone is left alone; the last one passes it to
// ReleaseClonedMaterial, which also gives up the shared material's reference.
void MaterialDatas::ReleaseSharedKeywordClonedMaterial(Material* clone) {
  if (!IsOn()) return;
  if (!clone || clone->IsDestroyed()) {
    return LogOnce("[MaterialData] ReleaseSharedKeywordClonedMaterial BigBug!!! 克隆材质球已被其他地方非法释放");
  }
  const auto found = cache.clones.find(clone);
  if (found == cache.clones.end() || found->second.keywordRefCount == 0) {
    Log::Error(
        "[MaterialData] ReleaseSharedKeywordClonedMaterial BigBug!!！"
        "释放的材质球不是通过GetSharedKeywordClonedMaterial创建或重复释放: {}",
        clone->Name());
  } else if (--found->second.keywordRefCount > 0) {
    return;
  }
  ReleaseClonedMaterial(clone);
}

bool MaterialDatas::IsCloneMaterial(Material* material) { return cache.clones.contains(material); }

void MaterialDatas::TryGetClonedMaterials(Ref<Material> sharedMaterial, std::vector<Material*>& clones) {
  const auto id = cache.idsOfShared.find(sharedMaterial);
  if (id == cache.idsOfShared.end()) return;
  for (const Ref<Material> clone : cache.shared[id->second].clones) {
    if (clone) clones.push_back(clone.Get());
  }
}

MaterialTextures MaterialDatas::GetSharedMaterialAttachTextures(int32_t materialId) {
  // One empty list, made from a default record, serves every invalid id and every material without
  // textures.
  static const MaterialTextures emptyAttachTextures = DescribeTextures({});
  if (!IsValidId(materialId) || table.matDatas[materialId].textureIndices.empty()) return emptyAttachTextures;
  // Built at the first request and kept until the cache is emptied. A caller's own pointer keeps
  // the list alive beyond that.
  MaterialTextures& textures = cache.attachTextures[materialId];
  if (!textures) textures = DescribeTextures(table.matDatas[materialId]);
  return textures;
}

int32_t MaterialDatas::GetUsingMaterialCount() {
  return static_cast<int32_t>(cache.idsOfShared.size() + cache.clones.size());
}

int32_t MaterialDatas::GetMaterialPoolCount() { return cache.poolMaterialCount; }

}  // namespace Quorvel
