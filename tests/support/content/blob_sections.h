#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "entity/data/com_type.h"
#include "entity/data/record_pool.h"
#include "entity/data/rgui_data.h"
#include "foundation/packs/section_table.h"
#include "platform/io/bytes.h"

namespace Quorvel {

/// The sections of a hand-written entity blob, each as an empty one reads: a zero count, and for the particle section
/// the zero counts of its three tables and for the mesh-particle section those of its two. A test then puts its own
/// bytes into the sections it is about.
inline std::vector<Engine::Bytes> EmptyBlobSections(size_t count) {
  std::vector<Engine::Bytes> sections(count, Engine::Bytes(4));
  const auto particles = static_cast<size_t>(RGUIData::SerializeID::ParticleSystemPool);
  if (particles < count) sections[particles] = Engine::Bytes(12);
  const auto meshParticles = static_cast<size_t>(RGUIData::SerializeID::MeshParticleRendererPool);
  if (meshParticles < count) sections[meshParticles] = Engine::Bytes(8);
  return sections;
}

/// A record section with one pool, of `kind`, that holds one record made of `fields`.
inline Engine::Bytes OneRecordSection(ComType kind, const Engine::Bytes& fields) {
  const auto size = static_cast<uint8_t>(fields.size());
  Engine::Bytes records = {1, 0, 0, 0, uint8_t(kind), 1, 0, 0, 0, uint8_t(size + 4), 0, 0, 0, size, 0, 0, 0};
  records.insert(records.end(), fields.begin(), fields.end());
  return records;
}

/// A hand-written blob read as the client reads one, and kept while a test looks at its records.
class RecordBlob {
 public:
  /// False if the blob is refused.
  bool Read(std::span<const Engine::Bytes> sections) {
    auto data = RGUIData::ReadDataInBuffer(1, WriteSectionTable(sections));
    if (!data) return false;
    data_ = *data;
    return true;
  }

  /// The first record of the pool of `kind`.
  template <class Item>
  const Item& First(ComType kind) const {
    return RGUIComDataPool<Item>::GetItem(data_->GetPool(kind), 0);
  }

 private:
  std::shared_ptr<const RGUIData> data_;
};

}  // namespace Quorvel
