/*
 * Converts a streamed map between its bytes and an RSceneData, and keeps the maps that were read
 * in one table by name. VisitSection describes the layout once, and SectionReader and
 * SectionWriter both walk that description, so the order of its calls is the order of the bytes in
 * both directions. Reading goes from the section table through the sections to a check of the pool
 * ids, and last looks up the map's name. CreateSceneData puts a map in the table only after all of
 * that has passed.
 */
#include "scenes/streaming/scene_data.h"

#include <algorithm>

#include "foundation/packs/section_table.h"
#include "foundation/text/string_map.h"
#include "loading/tables/string_pool.h"
#include "platform/assets/fields/binary_fields.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

// Max stands after the last section, so this is 11. A new section goes before Max and needs a case
// in VisitSection and an entry in kSectionNames at the same index.
constexpr int kSectionCount = static_cast<int>(RSceneData::SerializeID::Max);

// Keyed by the name that the caller asked with, not by the sceneName inside the data.
StringMap<SceneDataPtr> dataDic;

// Serialises one record by itself. The length of the result also serves as the item size in the
// two list functions.
template <class Record>
Bytes Written(Record record) {
  ByteWriter out;
  BinaryFieldWriter fields(out);
  fields.Field({}, record);
  return out.Take();
}

/// A count, then with `hasStride` the distance between two items, then the items.
template <class Item>
void WriteList(ByteWriter& out, const std::vector<Item>& items, bool hasStride) {
  // The count is a signed 16-bit number, which limits a list to 32767 items.
  out.Int16(static_cast<int16_t>(items.size()));
  // Measured on a default item, so it relies on every item of a type taking the same number of
  // bytes. An empty list has its stride written too, and ReadList expects it.
  if (hasStride) out.UInt16(static_cast<uint16_t>(Written(Item{}).size()));
  for (const Item& item : items) out.Append(Written(item));
}

// Places each item by the stride in the data, not by the size known here, so items may carry extra
// bytes at their end. For instance, with a stride of 40 and a size of 36, items start at 0, 40 and
// 80 after the list's head, and the last 4 bytes of each are passed over. Without a stride the
// items lie directly one after the other.
template <class Item>
void ReadList(ByteReader& in, std::vector<Item>& items, bool hasStride) {
  const size_t itemSize = Written(Item{}).size();
  items.resize(in.Count<int16_t>(itemSize));
  const size_t stride = hasStride ? in.UInt16() : itemSize;
  const size_t start = in.Position();
  BinaryFieldReader fields(in);
  for (size_t i = 0; i < items.size(); ++i) {
    in.Seek(start + i * stride);
    fields.Field({}, items[i]);
  }
}

/// The two directions of the one description of the sections below. Each call gives the counts for a failure's message.
struct SectionReader {
  template <class Record>
  std::string One(Record& record) {
    BinaryFieldReader fields(in);
    fields.Field({}, record);
    return {};
  }
  template <class Item>
  std::string List(std::vector<Item>& items, bool hasStride) {
    ReadList(in, items, hasStride);
    return fmt::format(", 个数：{}", items.size());
  }

  // ReadDataInBuffer looks at this after the visit, to tell a section that was cut short from one
  // with bytes left over.
  ByteReader in;
};

struct SectionWriter {
  template <class Record>
  std::string One(const Record& record) {
    out.Append(Written(record));
    return {};
  }
  template <class Item>
  std::string List(const std::vector<Item>& items, bool hasStride) {
    WriteList(out, items, hasStride);
    return {};
  }

  ByteWriter out;
};

template <class Format, class Data>
std::string VisitCommonData(Format& format, Data& data) {
  format.One(data.sceneNameStrId);
  format.One(data.shadowLightRotationId);
  format.One(data.skyboxMeshGuidStrId);
  format.One(data.skyboxTextureGuidStrId);
  format.One(data.skyboxTextureGuidStrIdLod);
  format.One(data.skyboxMainTextureSTId);
  // When writing, this is the number of slots that goes out, at most 255. When reading, the next
  // line replaces it with the number in the data.
  auto count = static_cast<uint8_t>(data.lightmapGuidStrIds.size());
  format.One(count);
  // Write passes const data, for which this is compiled out. When reading, both lists must have
  // their size before the loop hands out references to their items.
  if constexpr (!std::is_const_v<Data>) {
    data.lightmapGuidStrIds.resize(count);
    data.lightmapGuidStrIdsLod.resize(count);
  }
  for (size_t slot = 0; slot < count; ++slot) {
    format.One(data.lightmapGuidStrIds[slot]);
    // The two ids of a slot lie side by side: two slots give full 0, low 0, full 1, low 1. When
    // writing, a low-detail list shorter than the full one makes at() throw.
    format.One(data.lightmapGuidStrIdsLod.at(slot));
  }
  return fmt::format(", 个数：{}", count);
}

template <class Format, class Data>
std::string VisitSection(int section, Format& format, Data& data) {
  using ID = RSceneData::SerializeID;
  switch (static_cast<ID>(section)) {
    // Both pools share one section, the float3 list first. The counts that List returns are
    // dropped here in favour of one text with both.
    case ID::VectorPool:
      format.List(data.float3Pool, false);
      format.List(data.float4Pool, false);
      return fmt::format(", 个数：{}, {}", data.float3Pool.size(), data.float4Pool.size());
    case ID::EnvironmentData: return format.One(data.environment);
    case ID::CommonData: return VisitCommonData(format, data);
    case ID::Renderers: return format.List(data.renderers, true);
    case ID::Effects: return format.List(data.effects, true);
    case ID::Cameras: return format.List(data.cameras, true);
    case ID::Lights: return format.List(data.lights, true);
    case ID::ReflectionProbes: return format.List(data.reflectionProbes, true);
    case ID::HeightFog: return format.One(data.heightFog);
    // Emptys and Links have no stride in the data, so a change to the fields of either record
    // changes where each following item starts.
    case ID::Emptys: return format.List(data.emptys, false);
    // Callers pass 0 to 10, so only Links gets here.
    default: return format.List(data.links, false);
  }
}

/// What the log calls each section.
constexpr std::string_view kSectionNames[kSectionCount] = {
    "VectorPool", "EnvironmentData",  "EnvData",   "Transforms", "Effects", "Cameras",
    "Lights",     "ReflectionProbes", "HeightFog", "Emptys",     "Links"};

// Float3 and Float4 index the pools without a check, so this is what keeps later lookups in range.
// A pool of 3 accepts the ids 0 to 2. Both pools need at least one entry, since some ids are
// checked whatever the map contains.
bool StaysInPools(const RSceneData& data) {
  const auto float3 = [&](auto... ids) { return (... && (ids >= 0 && ids < std::ssize(data.float3Pool))); };
  const auto float4 = [&](auto... ids) { return (... && (ids >= 0 && ids < std::ssize(data.float4Pool))); };
  const auto placed = [&](const RSceneData::TransformItem& t) {
    return float3(t.positionId, t.scaleId) && float4(t.rotationId);
  };
  const auto all = [&](const auto& items, auto isSound) {
    return std::ranges::all_of(items, [&](const auto& item) { return placed(item.transform) && isSound(item); });
  };
  const RSceneData::Environment& env = data.environment;
  // The height fog's colour is checked only while that fog is enabled, so its id must not be
  // looked up otherwise.
  return float3(data.shadowLightRotationId) && float4(data.skyboxMainTextureSTId) &&
         float4(env.subtractiveShadowColorId, env.ambientLightId, env.ambientGroundColorId, env.ambientEquatorColorId,
                env.ambientSkyColorId, env.fogColorId) &&
         (!data.heightFog.isEnable || float4(data.heightFog.heightColorId)) &&
         all(data.renderers, [&](const auto& item) { return float4(item.lightmapScaleOffsetId); }) &&
         all(data.effects, [](const auto&) { return true; }) &&
         all(data.cameras, [&](const auto& item) { return float4(item.colorId); }) &&
         all(data.lights, [&](const auto& item) { return float4(item.colorId); }) &&
         all(data.reflectionProbes, [&](const auto& item) { return float3(item.sizeId, item.centerId); }) &&
         std::ranges::all_of(data.emptys, placed);
}

}  // namespace

// Fills this object as it goes, so after a failure it may be partly filled and should be dropped,
// as CreateSceneData does.
Result<> RSceneData::ReadDataInBuffer(ByteSpan buffer, size_t offset) {
  // Must come before subspan, which is undefined for an offset past the end. An offset equal to
  // the size passes and leaves no data.
  if (offset > buffer.size()) return Fail("it would start at {} of {} bytes", offset, buffer.size());
  const ByteSpan data = buffer.subspan(offset);
  // Entries past the eleventh are not ours to check.
  const Result<SectionTable> table = ReadSectionTable(data, kSectionCount);
  if (!table) return Failure{table.Error()};
  if (table->count != kSectionCount) {
    Log::Error("[RGUIDatas] ReadDataInBuffer, Error!, headCount数量不对，{}", table->count);
    // Extra sections are only logged: 12 go on with the first 11, while 10 fail here, before the
    // loop would index past them.
    if (table->count < kSectionCount) return Fail("it has {} of {} sections", table->count, kSectionCount);
  }
  for (int index = 0; index < kSectionCount; ++index) {
    const Section& section = table->sections[index];
    SectionReader reader{ByteReader(section.bytes)};
    const std::string counts = VisitSection(index, reader, *this);
    if (reader.in.Ok() && reader.in.AtEnd()) continue;
    Log::Error("[RSceneData] UnSerialize{}，反序列化失败! {}, {}{}", kSectionNames[index], offset + section.position,
               section.bytes.size(), counts);
    if (!reader.in.Ok()) return Fail("section {} is cut short", index);
  }
  if (!StaysInPools(*this)) return Fail("a record points outside the vector pools");
  sceneName = StringPool::GetString(sceneNameStrId);
  return {};
}

Bytes RSceneData::Write() const {
  std::vector<Bytes> sections;
  for (int index = 0; index < kSectionCount; ++index) {
    SectionWriter writer;
    VisitSection(index, writer, *this);
    sections.push_back(writer.out.Take());
  }
  return WriteSectionTable(sections);
}

// Takes out each "_main" it finds, so "city_main" gives "scenes/map/city/scenemeshs". The match is
// case-sensitive: "City_Main" stays whole.
std::string RSceneData::MeshDirectory(std::string_view sceneName) {
  constexpr std::string_view kEnding = "_main";
  std::string map(sceneName);
  for (size_t at = 0; (at = map.find(kEnding, at)) != map.npos;) map.erase(at, kEnding.size());
  return fmt::format("scenes/map/{}/scenemeshs", map);
}

// Mesh 12 of size class 0 is "0_12.asset" in the bundle "base", while in class 1 it is
// "1_12.asset" in a bundle "1_12".
AssetLocation RSceneData::MeshLocation(std::string_view directory, int sizeType, int meshId) {
  const std::string mesh = fmt::format("{}_{}", sizeType, meshId);
  const std::string bundle = sizeType == kBaseMesh ? "base" : sizeType == kHighMesh ? "high" : mesh;
  return {fmt::format("{}/{}", directory, bundle), mesh + ".asset"};
}

// Only the table's references go. Whoever still holds a SceneDataPtr can go on using it.
void RSceneDatas::OnGameStop() {
  isInitialized = false;
  dataDic.clear();
}

SceneDataPtr RSceneDatas::TryGetSceneData(std::string_view sceneName) {
  const auto found = dataDic.find(sceneName);
  return found == dataDic.end() ? nullptr : found->second;
}

Result<SceneDataPtr> RSceneDatas::CreateSceneData(std::string_view sceneName, ByteSpan buffer, size_t offset) {
  if (SceneDataPtr known = TryGetSceneData(sceneName)) return known;
  auto fresh = std::make_shared<RSceneData>();
  if (const Result<> read = fresh->ReadDataInBuffer(buffer, offset); !read) return Failure{read.Error()};
  return dataDic[std::string(sceneName)] = std::move(fresh);
}

}  // namespace Quorvel
