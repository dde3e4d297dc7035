/*
 * Turns one binary blob into a read-only RGUIData. The static entry point splits the blob into
 * sections and gives each, in enum order, to a new SectionReader, and all of these fill the same
 * object. That order is also the order of dependence: colours come before the gradients that index
 * them, records before the blocks, and blocks before the trees. Indices are checked against what
 * has been read so far, so moving a section breaks its checks. The first section that is refused
 * ends the reading, and nothing of the blob is handed out.
 */
#include "entity/data/rgui_data.h"

#include <algorithm>

#include "entity/data/com_kinds.h"
#include "entity/data/record_reader.h"
#include "foundation/packs/section_table.h"
#include "platform/assets/fields/binary_fields.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using SerializeID = RGUIData::SerializeID;

// The fewest bytes that one item takes, so that a count can be checked before anything is allocated.
constexpr size_t kFontSize = 21;
// One byte each for the key count and the two wrap modes.
constexpr size_t kEmptyCurveSize = 3;
// One byte each for the mode and the two key counts.
constexpr size_t kEmptyGradientSize = 3;
// Kind, record count and byte length: 1 + 4 + 4.
constexpr size_t kKindHeaderSize = 9;
constexpr size_t kComItemSize = 6;
// Two skipped bytes, two string ids and the node count: 2 + 4 + 4 + 2.
constexpr size_t kTreeHeaderSize = 12;
constexpr size_t kNodeSize = 12;

/// Reads one section into the blob. Each may rely on the sections before it.
class SectionReader {
 public:
  SectionReader(RGUIData& data, const Section& section) : data_(data), section_(section), in_(section.bytes) {}

  Result<> Read(SerializeID id) {
    switch (id) {
      case SerializeID::StringPool: ReadStrings(); break;
      case SerializeID::ValuePool: ReadNumbers(); break;
      case SerializeID::VectorPool: ReadVectors(); break;
      case SerializeID::ColorPool: CheckEnd("Float4Pool", ReadPool("colorPool", data_.colorPool)); break;
      case SerializeID::FontDataPool: ReadFonts(); break;
      case SerializeID::AnimationCurvePool: ReadCurves(); break;
      case SerializeID::GradientPool: ReadGradients(); break;
      case SerializeID::ActorAnimControllerSettingDataPool: ReadActorAnimSettings(); break;
      case SerializeID::ParticleSystemPool:
        data_.particleSystemData.UnSerialize(section_.bytes, section_.position);
        break;
      case SerializeID::MeshParticleRendererPool:
        data_.meshParticleRendererData.UnSerialize(section_.bytes, section_.position);
        break;
      case SerializeID::ComDataPool: ReadRecordPools(); break;
      case SerializeID::ComBlockPool: ReadBlocks(); break;
      case SerializeID::NodeTrees: ReadTrees(); break;
      default: break;
    }
    if (in_.Ok()) return {};
    return Failure{error_.empty() ? "it is cut short" : error_};
  }

 private:
  // Keeps only the first reason, since later refusals may just follow from it. When the bytes
  // simply run out, error_ stays empty and Read supplies the text.
  void Refuse(Failure failure) {
    if (in_.Ok()) error_ = std::move(failure.reason);
    in_.Fail();
  }

  // Logs and does not fail. Where a caller passes ReadPool(...) as the count, the pool is read
  // before this body runs, because arguments are evaluated first.
  void CheckEnd(std::string_view reader, size_t count) const {
    if (in_.AtEnd()) return;
    Log::Error("[RGUIDatas] UnSerialize{}，反序列化失败! {}, {}, 个数：{}", reader, section_.position, in_.Size(),
               count);
  }

  void ReadStrings() {
    // Parses the section's bytes directly and not through in_, so a failure reaches Read only
    // because Refuse fails in_ by hand.
    auto strings = StringTable::Read(section_.bytes, "RGUIStringPoolBuffer");
    if (!strings) return Refuse({strings.Error()});
    data_.strings = std::move(*strings);
  }

  template <class T>
  size_t ReadPool(std::string_view name, std::vector<T>& pool) {
    pool.resize(in_.Count(sizeof(T)));
    for (T& value : pool) value = in_.Read<T>();
    // Only a warning: 65,534 values pass in silence, 65,535 are logged, and the pool is kept
    // either way.
    if (pool.size() >= UINT16_MAX) {
      Log::Warning("[RGUIDatas] 严重问题! {}数量超出65535, 无法再用short索引, {}", name, pool.size());
    }
    return pool.size();
  }

  void ReadActorAnimSettings() {
    if (in_.AtEnd()) return;  // A blob without actors may leave the section empty.
    const size_t count = in_.Count(1);
    data_.actorAnimControllerSettings.resize(count);
    for (ActorAnimSettingItem& setting : data_.actorAnimControllerSettings) {
      setting.overrideClipItems.resize(in_.Count<uint8_t>(ActorAnimSettingItem::kOverrideClipItemSize));
      for (ActorAnimSettingItem::OverrideClipItem& item : setting.overrideClipItems) {
        item = {in_.Int32(), in_.Int32(), in_.Int32(), in_.Int32(), in_.Float()};
      }
    }
    if (in_.Ok() && !in_.AtEnd()) {
      Log::Error("[RGUIActorAnimControllerSettingDataPool] UnSerialize，反序列化失败! {0}, {1}, {2}", count,
                 section_.position, in_.Size());
    }
  }

  // The four pools lie back to back, each with its own count, so the order of these calls is the
  // layout of the section.
  void ReadNumbers() {
    ReadPool("bytePool", data_.bytePool);
    ReadPool("shortPool", data_.shortPool);
    ReadPool("intPool", data_.intPool);
    ReadPool("floatPool", data_.floatPool);
    if (!in_.AtEnd())
      Log::Error("[RGUIDatas] UnSerializeNumberPool，反序列化失败! {}, {}", section_.position, in_.Size());
  }

  void ReadVectors() {
    ReadPool("float2Pool", data_.float2Pool);
    ReadPool("float3Pool", data_.float3Pool);
    CheckEnd("Float4Pool", ReadPool("float4Pool", data_.float4Pool));
  }

  void ReadFonts() {
    data_.fontPool.resize(in_.Count(kFontSize));
    BinaryFieldReader binary(in_);
    RecordReader fields(binary, data_);
    for (FontItem& font : data_.fontPool) font.Describe(fields);
    if (!binary.Ok()) Refuse({binary.Error()});
    CheckEnd("FontPool", data_.fontPool.size());
  }

  void ReadCurves() {
    data_.animationCurvePool.resize(in_.Count(kEmptyCurveSize));
    for (AnimationCurve& curve : data_.animationCurvePool) {
      // A one-byte count caps the keys at 255, so it is used without a minimum size. Each key
      // takes six floats and a mode byte, 25 bytes in all: a curve with two keys fills 3 + 50 =
      // 53.
      curve.keys.resize(in_.UInt8());
      curve.preWrapMode = static_cast<WrapMode>(in_.UInt8());
      curve.postWrapMode = static_cast<WrapMode>(in_.UInt8());
      for (Keyframe& key : curve.keys) {
        key = {in_.Float(),
               in_.Float(),
               in_.Float(),
               in_.Float(),
               in_.Float(),
               in_.Float(),
               static_cast<WeightedMode>(in_.UInt8())};
      }
    }
    CheckEnd("AnimationCurvePool", data_.animationCurvePool.size());
  }

  void ReadGradients() {
    data_.gradientPool.resize(in_.Count(kEmptyGradientSize));
    for (Gradient& gradient : data_.gradientPool) {
      gradient.mode = static_cast<GradientMode>(in_.UInt8());
      gradient.colorKeys.resize(in_.UInt8());
      for (GradientColorKey& key : gradient.colorKeys) {
        // An index into colorPool, resolved here, which is why the colours must be read earlier.
        // With 10 colours, 9 is the last index accepted.
        const size_t colorId = in_.UInt16();
        if (colorId >= data_.colorPool.size()) return Refuse(Fail("a gradient has the unknown colour {}", colorId));
        key = {data_.colorPool[colorId], in_.Float()};
      }
      gradient.alphaKeys.resize(in_.UInt8());
      for (GradientAlphaKey& key : gradient.alphaKeys) key = {in_.Float(), in_.Float()};
    }
    CheckEnd("GradientPool", data_.gradientPool.size());
  }

  void ReadRecordPools() {
    const size_t kindCount = in_.Count(kKindHeaderSize);
    for (size_t i = 0; i < kindCount && in_.Ok(); ++i) {
      const auto kind = in_.Read<ComType>();
      const int32_t count = in_.Int32();
      // Taken before the kind is looked up, so that in_ stands at the next header even if these
      // records are skipped. A negative length becomes a huge size_t, more than a section can
      // hold.
      const ByteSpan records = in_.Take(static_cast<size_t>(in_.Int32()));
      const ComKind* description = ComKinds::Find(kind);
      // A kind that shares another's pool has none of its own to read.
      if (in_.Ok() && description && description->isStored && description->recordKind == ComType::Max)
        ReadRecords(kind, *description, count, records);
      // Its records are counted, but have not even a length.
      if (description && kind == ComType::PassPointerClickEvent && !records.empty())
        LogBrokenPool(kind, *description, records.size(), records.size(), count);
    }
    CheckEnd("ComDataPool", kindCount);
  }

  /// A record may be longer than the fields known here, but never shorter.
  void ReadRecords(ComType kind, const ComKind& description, int32_t count, ByteSpan bytes) {
    if (count < 0) return Refuse(Fail("{} has {} records", NameOf(kind), count));
    // A kind listed twice ends up with the pool of its last entry.
    auto& pool = data_.comDataPools[IndexOf(kind)] = description.createPool();
    ByteReader records(bytes);
    size_t unreadInLast = 0;
    // The count is not compared with the bytes beforehand: one that is too high fails at the first
    // record whose length or body is missing.
    for (int32_t index = 0; index < count; ++index) {
      const size_t start = records.Position();
      // Fields are read from the record's own bytes, so a longer record cannot shift the next. If
      // 16 of 20 bytes are known, the other 4 are passed over.
      ByteReader record(records.Take(static_cast<size_t>(records.Int32())));
      // Refused whole rather than kept in part: what follows a broken record cannot be trusted.
      if (!records.Ok()) {
        LogBrokenPool(kind, description, bytes.size() - start, bytes.size(), count);
        return Refuse(Fail("{} record {} is cut short", NameOf(kind), index));
      }
      BinaryFieldReader binary(record);
      RecordReader fields(binary, data_);
      pool->Add();
      pool->Describe(index, fields);
      if (!binary.Ok()) {
        LogBrokenPool(kind, description, bytes.size() - start, bytes.size(), count);
        return Refuse(Fail("{} record {}: {}", NameOf(kind), index, binary.Error()));
      }
      // Overwritten each time, so only the last record's surplus is reported below.
      unreadInLast = record.Remaining();
    }
    if (unreadInLast != 0 || !records.AtEnd())
      LogBrokenPool(kind, description, records.Remaining(), bytes.size(), count);
  }

  /// For the records just taken, of which the last `unread` bytes were not read as a whole record.
  void LogBrokenPool(ComType kind, const ComKind& description, size_t unread, size_t size, int32_t count) const {
    // in_ already stands behind the taken records, so the unread bytes are subtracted. With the
    // section at 1000, in_ at 300 and 40 unread, the place is 1260.
    const size_t next = section_.position + in_.Position() - unread;
    const std::string poolName = description.poolName.empty() ? fmt::format("RGUI{}ComDataPool", NameOf(kind))
                                                              : std::string(description.poolName);
    Log::Error("[{}] ReadBuffer，反序列化失败! {}, {}, 个数：{}", poolName, next, size, count);
  }

  // Works in two passes because the blocks hold spans into comItemPool, and each emplace_back may
  // move that vector. The first pass appends the items and notes where each block ends; the second
  // makes the spans.
  void ReadBlocks() {
    data_.comBlockPool.resize(in_.Count());
    std::vector<size_t> ends(data_.comBlockPool.size());
    std::vector<ComBlockItem::ComItem>& items = data_.comItemPool;
    for (size_t index = 0; index < data_.comBlockPool.size(); ++index) {
      ComBlockItem& block = data_.comBlockPool[index];
      // Turns false at the first item of another kind and stays so: for mirror, mirror, other,
      // mirror, the last one no longer counts towards componentGroupId.
      bool isAmongMirrors = true;
      for (size_t count = in_.Count<uint8_t>(kComItemSize); count > 0; --count) {
        // Braces, so that the fields are read in their order.
        const ComBlockItem::ComItem& item =
            items.emplace_back(ComBlockItem::ComItem{in_.Read<ComType>(), in_.Bool(), in_.Int32()});
        CheckComItem(item);
        isAmongMirrors = isAmongMirrors && IsMirrorKind(item.poolType);
        if (isAmongMirrors) block.componentGroupId |= ComponentTypeMask(item.poolType);
      }
      ends[index] = items.size();
    }
    // The run is complete, so it moves no more.
    items.shrink_to_fit();
    // The end of a finished block is the start of the next. Ends of 2, 2 and 5 give the items 0 to
    // 1, none, and 2 to 4.
    for (size_t index = 0, start = 0; index < ends.size(); start = ends[index++]) {
      data_.comBlockPool[index].comItems = std::span(items).subspan(start, ends[index] - start);
    }
    CheckEnd("ComBlockPool", data_.comBlockPool.size());
  }

  // Needs the record pools, so ComDataPool must be read before ComBlockPool. A component kind
  // passes without a range check if its index is negative or it is not registered or not stored.
  // Otherwise the index must lie in the pool: with 3 records, 0 to 2 pass.
  void CheckComItem(const ComBlockItem::ComItem& item) {
    if (!IsComponentKind(item.poolType)) return Refuse(Fail("a block has the unknown kind {}", IndexOf(item.poolType)));
    const ComKind* description = ComKinds::Find(item.poolType);
    if (item.poolIndex < 0 || !description || !description->isStored) return;
    const IRGUIComDataPool* pool = data_.GetPool(item.poolType);
    if (!pool || static_cast<size_t>(item.poolIndex) >= pool->Count()) {
      Refuse(Fail("a block has the unknown {} record {}", NameOf(item.poolType), item.poolIndex));
    }
  }

  void ReadTrees() {
    data_.nodeTrees.resize(in_.Count(kTreeHeaderSize));
    for (size_t index = 0; index < data_.nodeTrees.size(); ++index) {
      NodeTreeItem& tree = data_.nodeTrees[index];
      in_.Skip(sizeof(int16_t));
      // An id outside the string pool gives an empty name here and is not refused.
      tree.abName = data_.GetString(in_.Int32());
      tree.assetName = data_.GetString(in_.Int32());
      tree.nodes.resize(in_.Count<int16_t>(kNodeSize));
      for (NodeTreeItem::Node& node : tree.nodes) {
        node.createFlags = in_.UInt16();
        node.nameStrId = in_.Int32();
        node.parent = in_.Int16();
        node.comblockId = in_.Int32();
      }
      CheckTree(tree);
      // The first tree of a name wins. A later one with the same two names stays in nodeTrees but
      // cannot be found by name.
      data_.nodeTreeDic.try_emplace({tree.abName, tree.assetName}, index);
    }
    CheckEnd("NodeTrees", data_.nodeTrees.size());
  }

  // Makes sure that each node after the first has a parent with a smaller index, so there can be
  // no cycle and no second root. The parent's depth is therefore known in the same pass: parents
  // 0, 1, 1 for nodes 1 to 3 give the depths 1, 2, 3, 3. A depth of 255 passes, 256 does not.
  void CheckTree(const NodeTreeItem& tree) {
    std::vector<int> depths(tree.nodes.size(), 1);
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
      const NodeTreeItem::Node& node = tree.nodes[i];
      // The cast turns a negative id into a huge one, so one comparison covers both ends of the
      // range.
      if (static_cast<size_t>(node.comblockId) >= data_.comBlockPool.size()) {
        return Refuse(Fail("node {} of {} has the unknown block {}", i, tree.assetName, node.comblockId));
      }
      if (i == 0) continue;
      if (static_cast<size_t>(node.parent) >= i) {
        return Refuse(Fail("node {} of {} comes before its parent {}", i, tree.assetName, node.parent));
      }
      depths[i] = depths[node.parent] + 1;
      if (depths[i] > RGUIData::kMaxTreeDepth) return Refuse(Fail("{} is too deep", tree.assetName));
    }
  }

  RGUIData& data_;
  const Section& section_;
  ByteReader in_;
  std::string error_;
};

}  // namespace

Result<std::shared_ptr<const RGUIData>> RGUIData::ReadDataInBuffer(int rguiDataId, ByteSpan blob) {
  constexpr int kSectionCount = static_cast<int>(SerializeID::Max);
  // A newer writer's sections past ours are not looked at, wherever they point.
  const Result<SectionTable> table = ReadSectionTable(blob, kSectionCount);
  if (!table) return Failure{table.Error()};
  // Logged but not refused. With fewer sections the remaining members stay empty; with more, the
  // loop below stops at the last one known here.
  if (table->count != kSectionCount) {
    Log::Error("[RGUIDatas] ReadDataInBuffer, Error!, headCount数量不对，{}", table->count);
  }

  auto data = std::make_shared<RGUIData>();
  data->rguiDataId = rguiDataId;
  for (int i = 0; i < std::min(table->count, kSectionCount); ++i) {
    const Result<> read = SectionReader(*data, table->sections[i]).Read(static_cast<SerializeID>(i));
    if (!read) return Fail("section {}: {}", i, read.Error());
  }
  return std::shared_ptr<const RGUIData>(std::move(data));
}

// Maps to the record kind first, because a kind that shares a pool has nothing in its own slot.
// CheckComItem already calls this while the blob is being read.
const IRGUIComDataPool* RGUIData::GetPool(ComType kind) const {
  return comDataPools[IndexOf(ComKinds::RecordKindOf(kind))].get();
}

// The result points into nodeTrees and lives only as long as this blob, so a caller has to hold
// the blob as well, as NodeTree does.
const NodeTreeItem* RGUIData::TryGetNodeTreeItem(std::string_view abName, std::string_view assetName) const {
  const auto found = nodeTreeDic.find({abName, assetName});
  return found == nodeTreeDic.end() ? nullptr : &nodeTrees[found->second];
}

}  // namespace Quorvel
