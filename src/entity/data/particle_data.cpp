/*
 * Reads and writes the particle sections of a blob as a run of tables, each a count followed by
 * its items. Both UnSerialize methods read structs first, then records, and the particle section
 * ends with the sub-emitters; the writers collect each table in its own buffer and join them in
 * that order. Every table reader returns the bytes it took, and the sum must equal the section's
 * size. The particle section then caches record 0's value indexes, which DefaultIndex looks up.
 */
#include "entity/data/particle_data.h"

#include <algorithm>

#include "platform/objects/log.h"

namespace Quorvel {

using namespace Engine;
namespace {

// These sizes must follow the layout that the writers produce: a struct's type and pair count, 1 +
// 1; a pair's key and index, 1 + 4; a record's flag and index count, 4 + 1; a whole sub-emitter, 4
// + 1 + 2 + 1.
constexpr size_t kStructHeaderSize = 2;
constexpr size_t kPairSize = 5;
constexpr size_t kSystemHeaderSize = 5;
constexpr size_t kSubEmitterSize = 8;

}  // namespace

void ParticleSystemData::UnSerialize(ByteSpan section, size_t offset) {
  if (section.empty()) return;
  ByteReader in(section);
  const size_t structBytes = ReadStructs(in);
  const size_t systemBytes = ReadRecords(in, particleSystemPool);
  const size_t subEmitterBytes = ReadSubEmitters(in);
  // The sum also catches bytes left over after the last table. A mismatch is only logged, and the
  // defaults are still built from what was read.
  if (!in.Ok() || structBytes + systemBytes + subEmitterBytes != section.size()) {
    Log::Error("[RGUIParticleSystemDataPool] UnSerialize，反序列化失败! {}, {}", offset, section.size());
  }
  InitDefaults();
}

size_t KeyedStructPool::ReadStructs(ByteReader& in) {
  const size_t start = in.Position();
  const size_t count = in.Count(kStructHeaderSize);
  structs.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t type = in.UInt8();
    const size_t pairs = in.Count<uint8_t>(kPairSize);
    if (!in.Ok()) break;
    // `first` is taken before the pairs are appended, so structs with 2 and 3 pairs start at 0 and
    // 2, and the next at 5.
    structs.push_back({type, static_cast<uint32_t>(keyIds.size()), static_cast<uint8_t>(pairs)});
    for (size_t j = 0; j < pairs; ++j) {
      keyIds.push_back(in.UInt8());
      indexes.push_back(in.Int32());
    }
  }
  return in.Position() - start;
}

size_t KeyedStructPool::ReadRecords(ByteReader& in, std::vector<Record>& records) {
  const size_t start = in.Position();
  const size_t count = in.Count(kSystemHeaderSize);
  records.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    Record item{in.Int32(), {}};
    item.moduleIndexs.resize(in.Count<uint8_t>(sizeof(int32_t)));
    for (int32_t& index : item.moduleIndexs) index = in.Int32();
    // Checked after the indexes, so a record cut short in its list is dropped whole.
    if (!in.Ok()) break;
    records.push_back(std::move(item));
  }
  return in.Position() - start;
}

int32_t KeyedStructWriter::AddStruct(uint8_t type, std::span<const Pair> pairs, bool isShared) {
  ByteWriter bytes;
  bytes.UInt8(type).UInt8(static_cast<uint8_t>(pairs.size()));
  for (const Pair& pair : pairs) bytes.UInt8(pair.keyId).Int32(pair.index);
  if (isShared) {
    // The key is the struct's written bytes, type included, so a curve and a gradient with the
    // same pairs stay apart. A repeat gets the first one's index and adds no bytes.
    const auto [entry, isNew] = shared_.try_emplace(ToBytes(bytes.View()), structCount_);
    if (!isNew) return entry->second;
  }
  structs_.Append(bytes.View());
  return structCount_++;
}

int32_t KeyedStructWriter::AddRecord(int32_t moduleEnableFlag, std::span<const int32_t> moduleIndexs) {
  records_.Int32(moduleEnableFlag).UInt8(static_cast<uint8_t>(moduleIndexs.size()));
  for (const int32_t index : moduleIndexs) records_.Int32(index);
  return recordCount_++;
}

void KeyedStructWriter::WriteTo(ByteWriter& out) const {
  out.Int32(structCount_).Append(structs_.View());
  out.Int32(recordCount_).Append(records_.View());
}

size_t ParticleSystemData::ReadSubEmitters(ByteReader& in) {
  const size_t start = in.Position();
  subEmitterPool.resize(in.Count(kSubEmitterSize));
  for (SubEmitterItem& item : subEmitterPool) {
    item.probability = in.Float();
    item.properties = in.UInt8();
    item.linkId = in.Int16();
    item.type = in.UInt8();
  }
  return in.Position() - start;
}

void ParticleSystemData::InitDefaults() {
  if (particleSystemPool.empty()) return;
  for (const int32_t structIndex : particleSystemPool.front().moduleIndexs) {
    // Added before the struct is looked up, so a bad index leaves an empty entry and later modules
    // keep their place: the position in record 0's list serves as the module type.
    std::vector<int32_t>& entry = defaultModuleItems.emplace_back();
    const StructItem* item = Struct(structIndex);
    if (!item) continue;
    const std::span<const uint8_t> keys = KeysOf(*item);
    // Record 0 lists a module's keys as 0 to n-1; a key past that is kept rather than written out of bounds.
    entry.assign(keys.empty() ? 0 : *std::ranges::max_element(keys) + 1, -1);
    // Keys 0 and 2 give three slots, with -1 left in slot 1.
    for (size_t j = 0; j < keys.size(); ++j) entry[keys[j]] = IndexesOf(*item)[j];
  }
}

int32_t ParticleSystemData::DefaultIndex(int moduleType, uint8_t keyId) const {
  if (moduleType < 0 || static_cast<size_t>(moduleType) >= defaultModuleItems.size()) return -1;
  const std::vector<int32_t>& entry = defaultModuleItems[moduleType];
  return keyId < entry.size() ? entry[keyId] : -1;
}

int32_t ParticleSectionWriter::AddStruct(StructType type, std::span<const Pair> pairs) {
  // Relies on the enum's order: the shared kinds start at MinMaxCurve, after the last module.
  return keyed_.AddStruct(static_cast<uint8_t>(type), pairs, type >= StructType::MinMaxCurve);
}

int32_t ParticleSectionWriter::AddParticleSystem(int32_t moduleEnableFlag, std::span<const int32_t> moduleIndexs) {
  return keyed_.AddRecord(moduleEnableFlag, moduleIndexs);
}

int32_t ParticleSectionWriter::AddSubEmitter(const ParticleSystemData::SubEmitterItem& item) {
  subEmitters_.Float(item.probability).UInt8(item.properties);
  subEmitters_.Int16(static_cast<int16_t>(item.linkId)).UInt8(item.type);
  return subEmitterCount_++;
}

Bytes ParticleSectionWriter::Finish() const {
  ByteWriter out;
  keyed_.WriteTo(out);
  out.Int32(subEmitterCount_).Append(subEmitters_.View());
  return out.Take();
}

void MeshParticleData::UnSerialize(ByteSpan section, size_t offset) {
  if (section.empty()) return;
  ByteReader in(section);
  const size_t structBytes = ReadStructs(in);
  const size_t recordBytes = ReadRecords(in, meshParticlePool);
  if (!in.Ok() || structBytes + recordBytes != section.size()) {
    Log::Error("[RGUIMeshParticleRendererDataPool] UnSerialize，反序列化失败! {}, {}", offset, section.size());
  }
}

}  // namespace Quorvel
