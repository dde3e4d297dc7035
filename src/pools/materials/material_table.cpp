/*
 * Reads, checks, writes and applies the material table. The data is a count, then an offset and a
 * size for each section, then the sections, whose records refer to one another by index. Read
 * fills a copy, checks the indices and only then replaces the table, so Apply and Reset can index
 * the pools without checks of their own. Write produces the sections in the same order, so the two
 * directions of a record must be changed together.
 */
#include "pools/materials/material_table.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <ranges>
#include <set>

#include "foundation/packs/section_table.h"
#include "platform/assets/archive/archive_format.h"
#include "platform/graphics/resources/material.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using Table = MaterialTable;

constexpr int kSectionCount = static_cast<int>(Table::SerializeID::Max);

// Each record's two directions stand side by side.

void ReadRecord(ByteReader& in, Table::PropertyName& record) {
  record.name = in.SizedText<int16_t>();
  record.strId = in.Int32();
  // Derived from the name on reading, which is why the writer does not store it.
  record.id = record.name;
}
void WriteRecord(ByteWriter& out, const Table::PropertyName& record) {
  out.SizedText<int16_t>(record.name).Int32(record.strId);
}

void ReadRecord(ByteReader& in, Vector4& record) { record = in.Read<Vector4>(); }
void WriteRecord(ByteWriter& out, const Vector4& record) { out.Write(record); }

void ReadRecord(ByteReader& in, std::vector<Table::PropertyItem>& list) {
  list.resize(in.Count<int16_t>());
  for (Table::PropertyItem& item : list) {
    item.nameIndex = in.Int16();
    item.type = in.Read<Table::PropertyType>();
    // The type decides whether the last field is the value itself or an index into float4Pools.
    // The writer makes the same choice.
    if (item.type == Table::PropertyType::Float) {
      item.value = in.Float();
    } else {
      item.float4Index = static_cast<int16_t>(in.Int32());
    }
  }
}
void WriteRecord(ByteWriter& out, const std::vector<Table::PropertyItem>& list) {
  out.Int16(static_cast<int16_t>(list.size()));
  for (const Table::PropertyItem& item : list) {
    out.Int16(item.nameIndex).Write(item.type);
    item.type == Table::PropertyType::Float ? out.Float(item.value) : out.Int32(item.float4Index);
  }
}

// The braces fix the order of the three reads from left to right, as the format needs; as
// arguments of a function call they could run in any order.
void ReadRecord(ByteReader& in, Table::TextureItem& record) { record = {in.Int16(), in.Int32(), in.Int32()}; }
void WriteRecord(ByteWriter& out, const Table::TextureItem& record) {
  out.Int16(record.nameIndex).Int32(record.guidStrId).Int32(record.guidStrIdLod1);
}

// Keywords are stored as one text with single spaces between them: "A B" gives two keywords and an
// empty text gives none. A keyword must not contain a space itself, or it would come back as two.
void ReadRecord(ByteReader& in, std::vector<PropertyId>& keywords) {
  for (const auto keyword : std::views::split(in.SizedText<int16_t>(), ' ')) {
    keywords.emplace_back(std::string_view(keyword.begin(), keyword.end()));
  }
}
void WriteRecord(ByteWriter& out, const std::vector<PropertyId>& keywords) {
  out.SizedText<int16_t>(fmt::to_string(fmt::join(keywords | std::views::transform(&PropertyId::Name), " ")));
}

void ReadRecord(ByteReader& in, Table::ShaderItem& record) {
  record.name = in.SizedText<int16_t>();
  record.defaultsIndex = in.Int16();
}
void WriteRecord(ByteWriter& out, const Table::ShaderItem& record) {
  out.SizedText<int16_t>(record.name).Int16(record.defaultsIndex);
}

void ReadRecord(ByteReader& in, Table::MaterialDataItem& record) {
  record.shaderIndex = in.Int16();
  record.propertiePoolIndex = in.Int16();
  record.keywordIndex = in.Int16();
  record.renderQueue = in.Int16();
  record.textureIndices.resize(in.Count<uint8_t>());
  for (uint16_t& index : record.textureIndices) index = in.UInt16();
}
void WriteRecord(ByteWriter& out, const Table::MaterialDataItem& record) {
  out.Int16(record.shaderIndex).Int16(record.propertiePoolIndex).Int16(record.keywordIndex).Int16(record.renderQueue);
  // The count takes one byte, so a material can list at most 255 textures.
  out.UInt8(static_cast<uint8_t>(record.textureIndices.size()));
  for (const uint16_t index : record.textureIndices) out.UInt16(index);
}

void ReadRecord(ByteReader& in, Table::NamedMaterial& record) { record = {in.Int32(), in.Int32()}; }
void WriteRecord(ByteWriter& out, const Table::NamedMaterial& record) {
  out.Int32(record.nameStrId).Int32(record.materialId);
}

/// In the order of SerializeID.
void ForEachSection(auto& table, auto&& visit) {
  visit(table.propertyNamePools);
  visit(table.float4Pools);
  visit(table.propertiesPools);
  visit(table.texturePools);
  visit(table.keywordsPools);
  visit(table.shaders);
  visit(table.matDatas);
  visit(table.miscAbMaterials);
}

/// A section that the data does not have keeps its content. The stored sizes are not relied on.
Result<> ReadSections(Table& table, ByteReader in, int32_t count) {
  constexpr size_t kEntrySize = 2 * sizeof(int32_t);
  // The stored count sizes the entry list, so offsets are measured from behind all entries,
  // including those of sections that this code does not know. Eight sections take 64 bytes of
  // entries.
  ByteReader entries(in.Take(count * kEntrySize));
  int faulty = -1;
  int section = 0;
  ForEachSection(table, [&](auto& records) {
    // Stops at the stored count: with a count of 7, the eighth section keeps the content it had in
    // the copy.
    if (section == count || faulty >= 0) return;
    // Each section reads through its own copy, so its position depends on its offset alone and not
    // on what was read before.
    ByteReader body = in;
    body.Skip(entries.Int32());
    entries.Int32();
    // The records start out empty, which the keyword reader relies on, as it appends to its list.
    records.assign(body.Count(sizeof(int16_t)), {});
    for (auto& record : records) ReadRecord(body, record);
    if (!body.Ok()) faulty = section;
    ++section;
  });
  if (faulty >= 0) return Fail("section {} runs past the end of the data", faulty);
  return {};
}

// Takes the index as an int, so negative values from the signed fields are refused as well.
bool Holds(const auto& records, int index) { return index >= 0 && index < std::ssize(records); }

// Types beyond ScaleOffset use neither value: their index is not checked, and SetProperty passes
// them over.
bool UsesFloat4(const Table::PropertyItem& item) {
  return item.type != Table::PropertyType::Float && item.type <= Table::PropertyType::ScaleOffset;
}

bool IsSound(const Table& table, const Table::PropertyItem& item) {
  return Holds(table.propertyNamePools, item.nameIndex) &&
         (!UsesFloat4(item) || Holds(table.float4Pools, item.float4Index));
}

bool IsSound(const Table& table, const Table::ShaderItem& shader) {
  std::set<PropertyId> seen;
  // The index check has to come first, since the second half uses the index. Repeats are found by
  // property id, so two entries of the name pool with the same id count as one property.
  return Holds(table.propertiesPools, shader.defaultsIndex) &&
         std::ranges::all_of(table.propertiesPools[shader.defaultsIndex], [&](const Table::PropertyItem& item) {
           return seen.insert(table.propertyNamePools[item.nameIndex].id).second;
         });
}

bool IsSound(const Table& table, const Table::MaterialDataItem& record) {
  return Holds(table.shaders, record.shaderIndex) && Holds(table.keywordsPools, record.keywordIndex) &&
         Holds(table.propertiesPools, record.propertiePoolIndex) &&
         std::ranges::all_of(record.textureIndices, [&](int index) { return Holds(table.texturePools, index); });
}

Result<> CheckIndices(const Table& table) {
  // Has to run before the shaders are checked, because their check looks up names through these
  // properties.
  for (const Table::PropertyItem& item : table.propertiesPools | std::views::join) {
    if (!IsSound(table, item)) return Fail("a property has an unknown name or value");
  }
  for (const Table::TextureItem& texture : table.texturePools) {
    if (!Holds(table.propertyNamePools, texture.nameIndex)) return Fail("a texture has an unknown slot");
  }
  for (const Table::ShaderItem& shader : table.shaders) {
    if (!IsSound(table, shader)) return Fail("the defaults of {} are missing or repeat a property", shader.name);
  }
  // Record 0 is left out, as MaterialDatas accepts no id below 1.
  for (size_t id = 1; id < table.matDatas.size(); ++id) {
    if (!IsSound(table, table.matDatas[id])) return Fail("material {} points outside the table", id);
  }
  std::set<int32_t> names;
  for (const auto& [nameStrId, materialId] : table.miscAbMaterials) {
    if (!Holds(table.matDatas, materialId)) return Fail("there is no material {} to be named", materialId);
    // MaterialDatas looks materials up by name, so a name may lead to one material only.
    if (!names.insert(nameStrId).second) return Fail("material {} has the name of another", materialId);
  }
  return {};
}

void SetProperty(const Table& table, Material& material, const Table::PropertyItem& item) {
  const PropertyId id = table.propertyNamePools[item.nameIndex].id;
  if (item.type == Table::PropertyType::Float) {
    material.SetFloat(id, item.value);
  } else if (UsesFloat4(item)) {
    const bool isScaleOffset = item.type == Table::PropertyType::ScaleOffset;
    // Tiling and offset of a texture are one vector under an id derived from the texture's own.
    material.SetVector(isScaleOffset ? id.ScaleOffset() : id, table.float4Pools[item.float4Index]);
  }
}

}  // namespace

bool MaterialTable::Read(ByteSpan section) {
  ByteReader in(section);
  const int32_t count = in.Int32();
  // A different number of sections is logged but still read; only a count below 1 ends the attempt
  // here.
  if (count != kSectionCount) Log::Error("[MaterialDatas] ReadDataInBuffer, Error!, headCount数量不对，{}", count);
  if (count < 1) return false;

  // Starting from the present table gives absent sections their old content, which is then checked
  // against the new records. On failure the copy is dropped and the table stays as it was.
  MaterialTable next = *this;
  Result<> result = ReadSections(next, in, count);
  if (result) result = CheckIndices(next);
  if (!result) {
    Log::Error("[MaterialDatas] ReadDataInBuffer, Error!, {}", result.Error());
    return false;
  }
  *this = std::move(next);
  return true;
}

Bytes MaterialTable::Write() const {
  std::vector<Bytes> sections;
  ForEachSection(*this, [&](const auto& records) {
    ByteWriter out;
    out.Int32(static_cast<int32_t>(records.size()));
    for (const auto& record : records) WriteRecord(out, record);
    sections.push_back(out.Take());
  });
  return WriteSectionTable(sections);
}

// Writes only what the record lists and sets no textures. Other properties keep their value, so a
// reused material must have gone through Reset first.
void MaterialTable::Apply(Material& material, const MaterialDataItem& record) const {
  material.SetRenderQueue(record.renderQueue);
  material.SetKeywords(keywordsPools[record.keywordIndex]);
  for (const PropertyItem& item : propertiesPools[record.propertiePoolIndex]) SetProperty(*this, material, item);
}

// Puts back the shader's default values and removes all textures. Render queue and keywords are
// left, since Apply writes both for the next user.
void MaterialTable::Reset(Material& material, const ShaderItem& shader) const {
  for (const PropertyItem& item : propertiesPools[shader.defaultsIndex]) {
    // Skipped because the loop below gives every texture slot the neutral vector, scale 1 and
    // offset 0.
    if (item.type != PropertyType::ScaleOffset) SetProperty(*this, material, item);
  }
  for (const ShaderProperty& property : material.UsableShader().Properties()) {
    if (!property.IsTexture()) continue;
    material.SetTexture(property.id, nullptr);
    material.SetVector(property.id.ScaleOffset(), {1, 1, 0, 0});
  }
}

// Slashes would read as folders in an asset name: "Custom/Glow" becomes "custom_glow.mat".
std::string TemplateMaterialName(std::string_view shaderName) {
  std::string name = ArchiveFormat::LowerCase(shaderName);
  std::ranges::replace(name, '/', '_');
  return name + ".mat";
}

}  // namespace Quorvel
