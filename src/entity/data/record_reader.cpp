#include "entity/data/record_reader.h"

#include "entity/data/rgui_data.h"

namespace Quorvel {
namespace {

template <class T>
bool Take(const std::vector<T>& pool, int32_t id, T& value) {
  if (static_cast<size_t>(id) >= pool.size()) return false;
  value = pool[id];
  return true;
}

template <class T>
bool Take(const std::vector<T>& pool, int32_t id, const T*& value) {
  if (static_cast<size_t>(id) >= pool.size()) return false;
  value = &pool[id];
  return true;
}

/// Looks one id up in the pool that the field's type implies. False if the pool has no such entry.
struct Resolver {
  const RGUIData& data;
  int32_t id;

  // An id outside the string pool is the format's way to say "no text".
  bool operator()(std::string_view* value) const {
    *value = data.GetString(id);
    return true;
  }
  bool operator()(FontItem* value) const { return Take(data.fontPool, id, *value); }
  bool operator()(Color* value) const { return Take(data.colorPool, id, *value); }
  bool operator()(Vector2* value) const { return Take(data.float2Pool, id, *value); }
  bool operator()(Vector3* value) const { return Take(data.float3Pool, id, *value); }
  bool operator()(Vector4* value) const { return Take(data.float4Pool, id, *value); }
  bool operator()(const AnimationCurve** value) const { return Take(data.animationCurvePool, id, *value); }
  bool operator()(const Gradient** value) const { return Take(data.gradientPool, id, *value); }
  bool operator()(Quaternion* value) const {
    Vector4 stored;
    if (!Take(data.float4Pool, id, stored)) return false;
    *value = {stored.x, stored.y, stored.z, stored.w};
    return true;
  }
};

}  // namespace

int32_t RecordReader::ReadId(std::string_view name, size_t idSize) {
  int32_t id = 0;
  idSize == sizeof(uint16_t) ? As<uint16_t>(name, id) : Field(name, id);
  return id;
}

void RecordReader::VisitPooled(std::string_view name, Pooled value, size_t idSize) {
  const int32_t id = ReadId(name, idSize);
  if (!std::visit(Resolver{data_, id}, value)) Fail(fmt::format("\"{}\" has the id {}, outside its pool", name, id));
}

void RecordReader::VisitNamed(std::string_view name, Table table, int32_t& value, size_t idSize) {
  value = ReadId(name, idSize);
  if (idSize != sizeof(uint16_t)) return;
  // No tree has more nodes than an int16 counts, whereas a table may well use the top bit.
  if (table == Table::Nodes || value == UINT16_MAX) value = static_cast<int16_t>(value);
}

}  // namespace Quorvel
