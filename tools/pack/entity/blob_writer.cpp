/*
 * Packs windows into one binary blob in which pooled values are stored once and named by index.
 * AddTree walks a window's nodes, AddBlock lists a node's components, and AddRecord has each
 * stored component describe its fields to a RecordWriter, which moves pooled values into the pools
 * and leaves their ids in the record. Particle components send their data through ParticleValues,
 * which shares those pools, and keep an index to it. Finish writes the pools out as sections, so
 * it belongs after the last AddTree.
 */
#include "tools/pack/entity/blob_writer.h"

#include "entity/data/com_kinds.h"
#include "entity/data/rgui_data.h"
#include "foundation/packs/section_table.h"
#include "platform/assets/fields/binary_fields.h"
#include "scene_components/effects/mesh_particle_keys.h"
#include "scene_components/effects/rgui_mesh_particle_renderer.h"
#include "scene_components/effects/rgui_particle_system.h"

namespace Quorvel {
namespace {

// Stands in a block for a component whose kind keeps no record; real indices start at 0.
constexpr int kNoRecord = -1;

// The pools compare these bytes, so two values are one item exactly when they are written alike.
template <class T>
Bytes BytesOf(const T& value) {
  return ByteWriter().Write(value).Take();
}

}  // namespace

/// Turns the values of a record into ids, adding them to the blob's pools.
class EntityBlobWriter::RecordWriter final : public RecordFields {
 public:
  RecordWriter(Fields& binary, EntityBlobWriter& blob) : RecordFields(binary), blob_(blob) {}

 private:
  // Needs Intern, through which the curves and gradients of particles pass as well.
  friend class ParticleValues;

  // The type inside the variant picks the Intern overload and with it the pool. The field then
  // holds an index in place of the value.
  void VisitPooled(std::string_view name, Pooled value, size_t idSize) override {
    WriteId(name, std::visit([this](auto* pooled) { return Intern(*pooled); }, value), idSize);
  }

  void VisitNamed(std::string_view name, Table table, int32_t& value, size_t idSize) override {
    // Values of other tables, and negative ones, are written as they are. A setting's index counts
    // within its window, so it is exchanged for one that holds in the whole blob: index 0 of a
    // second window may become 3. An index past the window's list makes at() throw.
    if (table != Table::ActorAnimSettings || value < 0) return WriteId(name, value, idSize);
    // The window's own setting, stored once in the blob.
    WriteId(name, blob_.AddActorAnimSetting(blob_.window_->actorAnimSettings.at(static_cast<size_t>(value))), idSize);
  }

  void WriteId(std::string_view name, int32_t id, size_t idSize) {
    if (idSize == sizeof(int32_t)) return Field(name, id);
    // The greatest id that passes is 65534. 65535 would fit, but it is also what -1 becomes in 16
    // bits.
    if (id >= UINT16_MAX) Fail(fmt::format("there are too many different values for the id of \"{}\"", name));
    As<uint16_t>(name, id);
  }

  int Intern(std::string_view text) { return blob_.strings_.Add(text); }
  int Intern(Color color) { return blob_.colors_.Add(BytesOf(color)); }
  int Intern(Vector2 vector) { return blob_.float2s_.Add(BytesOf(vector)); }
  int Intern(Vector3 vector) { return blob_.float3s_.Add(BytesOf(vector)); }
  int Intern(Vector4 vector) { return blob_.float4s_.Add(BytesOf(vector)); }
  int Intern(Quaternion rotation) { return blob_.float4s_.Add(BytesOf(rotation)); }

  // A second writer turns the font's own pooled fields into ids first, so the finished bytes can
  // be compared as one item.
  int Intern(FontItem font) {
    ByteWriter out;
    BinaryFieldWriter binary(out);
    RecordWriter fields(binary, blob_);
    font.Describe(fields);
    return blob_.fonts_.Add(out.View());
  }

  int Intern(const AnimationCurve* given) {
    // Null is stored as a default curve, so the id still points at an item. Each key is six floats
    // and a mode, so a curve with two keys takes 3 + 2 * 25 = 53 bytes.
    const AnimationCurve curve = given ? *given : AnimationCurve();
    ByteWriter out;
    out.UInt8(KeyCount(curve.keys.size()));
    out.UInt8(static_cast<uint8_t>(curve.preWrapMode)).UInt8(static_cast<uint8_t>(curve.postWrapMode));
    for (const Keyframe& key : curve.keys) {
      out.Float(key.time).Float(key.value).Float(key.inTangent).Float(key.outTangent);
      out.Float(key.inWeight).Float(key.outWeight).UInt8(static_cast<uint8_t>(key.weightedMode));
    }
    return blob_.curves_.Add(out.View());
  }

  int Intern(const Gradient* given) {
    // Null becomes a default gradient here too. Colours go in by id and alphas by value; two keys
    // of each take 2 + 2 * 6 + 1 + 2 * 8 = 31 bytes.
    const Gradient gradient = given ? *given : Gradient();
    ByteWriter out;
    out.UInt8(static_cast<uint8_t>(gradient.mode)).UInt8(KeyCount(gradient.colorKeys.size()));
    for (const GradientColorKey& key : gradient.colorKeys) {
      const int colorId = Intern(key.color);
      // The id takes 16 bits here, with the same limit as in WriteId.
      if (colorId >= UINT16_MAX) Fail("there are too many different colours");
      out.UInt16(static_cast<uint16_t>(colorId)).Float(key.time);
    }
    out.UInt8(KeyCount(gradient.alphaKeys.size()));
    for (const GradientAlphaKey& key : gradient.alphaKeys) out.Float(key.alpha).Float(key.time);
    return blob_.gradients_.Add(out.View());
  }

  // The count is stored in one byte: 255 keys pass, 256 fail.
  uint8_t KeyCount(size_t count) {
    if (count > UINT8_MAX) Fail("a curve or a gradient has more than 255 keys");
    return static_cast<uint8_t>(count);
  }

  EntityBlobWriter& blob_;
};

/// The values of particle keys, in the blob's pools.
class EntityBlobWriter::ParticleValues final : public ParticleValueSink {
 public:
  explicit ParticleValues(EntityBlobWriter& blob) : blob_(blob) {}

  int32_t Byte(uint8_t value) override { return blob_.bytes_.Add(BytesOf(value)); }
  int32_t Short(int16_t value) override { return blob_.shorts_.Add(BytesOf(value)); }
  int32_t Int(int32_t value) override { return blob_.ints_.Add(BytesOf(value)); }
  int32_t Float(float value) override { return blob_.floats_.Add(BytesOf(value)); }
  // Window records use this pool too, so a vector that occurs in both a record and a particle key
  // is stored once. The same goes for the other vectors and for colours.
  int32_t Float2(Vector2 value) override { return blob_.float2s_.Add(BytesOf(value)); }
  int32_t Float3(Vector3 value) override { return blob_.float3s_.Add(BytesOf(value)); }
  int32_t Float4(Vector4 value) override { return blob_.float4s_.Add(BytesOf(value)); }
  int32_t ColorValue(Color value) override { return blob_.colors_.Add(BytesOf(value)); }
  int32_t Curve(const AnimationCurve& value) override {
    return Through([&](RecordWriter& w) { return w.Intern(&value); });
  }
  int32_t GradientValue(const Gradient& value) override {
    return Through([&](RecordWriter& w) { return w.Intern(&value); });
  }

 private:
  // Intern belongs to RecordWriter, which cannot be built without a field writer. Nothing is kept
  // of the local bytes; only the id matters.
  template <class Use>
  int32_t Through(Use use) {
    ByteWriter out;
    BinaryFieldWriter binary(out);
    RecordWriter writer(binary, blob_);
    return use(writer);
  }

  EntityBlobWriter& blob_;
};

// Defined here, where ParticleValues is a complete type, since destroying the pointer to it needs
// that.
EntityBlobWriter::EntityBlobWriter() = default;
EntityBlobWriter::~EntityBlobWriter() = default;

EntityBlobWriter::ParticleValues& EntityBlobWriter::Particles() {
  // Made on first use, so a blob without particles leaves both particle sections empty. The
  // default record is written at once, ahead of that of any component.
  if (!particles_) {
    particles_ = std::make_unique<ParticleValues>(*this);
    WriteDefaultParticleRecord(*particles_);
  }
  return *particles_;
}

int32_t EntityBlobWriter::AddParticleSystem(const ParticleSource& source) {
  return WriteParticleRecord(Particles(), source);
}

int EntityBlobWriter::ItemPool::Add(ByteSpan item) {
  // Count() is evaluated before the insertion, so a new item gets the index it is about to take.
  // Adding A, B and A gives 0, 1 and 0.
  const auto [entry, isNew] = ids_.try_emplace(std::string(AsText(item)), Count());
  if (isNew) items_.Append(item);
  return entry->second;
}

Result<int> EntityBlobWriter::AddRecord(const WindowSource::Com& com) {
  if (!ComKinds::Find(com.kind)->isStored) return kNoRecord;
  ByteWriter fieldBytes;
  BinaryFieldWriter binary(fieldBytes);
  RecordWriter fields(binary, *this);
  if (com.kind == ComType::ParticleSystem) {
    // The source's particle system goes to the particle section; the record keeps its index there.
    ParticleSystemItem item = RGUIComDataPool<ParticleSystemItem>::GetItem(com.record.get(), 0);
    // The item is a copy, so the window's own record keeps its dataId. A component without a
    // source gets the data of a default one.
    item.dataId = AddParticleSystem(item.source ? *item.source : ParticleSource());
    item.Describe(fields);
  } else if (com.kind == ComType::MeshParticleRenderer) {
    // Likewise into the mesh-particle section.
    MeshParticleRendererItem item = RGUIComDataPool<MeshParticleRendererItem>::GetItem(com.record.get(), 0);
    Particle::MeshParticleState none;
    item.dataId = WriteMeshParticleRecord(Particles(), item.source ? *item.source : none);
    item.Describe(fields);
  } else {
    com.record->Describe(0, fields);
  }
  // Checked before the record enters its pool. Values that it pooled on the way stay there.
  if (!binary.Ok()) return Fail("{}: {}", NameOf(com.kind), binary.Error());
  // The index counts within one record kind, so it has a meaning only beside the component's kind,
  // which AddBlock writes with it.
  return records_[ComKinds::RecordKindOf(com.kind)].Add(ByteWriter().SizedText(AsText(fieldBytes.View())).View());
}

Result<int> EntityBlobWriter::AddBlock(const WindowSource::Node& node) {
  ByteWriter block;
  // Nodes with the same components, enabled flags and records share one block. A node without
  // components is the single byte 0.
  block.UInt8(static_cast<uint8_t>(node.coms.size()));
  for (const WindowSource::Com& com : node.coms) {
    const Result<int> record = AddRecord(com);
    if (!record) return record;
    block.Write(com.kind).Bool(com.isEnabled).Int32(*record);
  }
  return blocks_.Add(block.View());
}

int EntityBlobWriter::AddActorAnimSetting(const WindowSource::ActorAnimSetting& setting) {
  ByteWriter out;
  // An item is four text ids and a float, 20 bytes, so a setting with two items takes 1 + 2 * 20 =
  // 41.
  out.UInt8(static_cast<uint8_t>(setting.items.size()));
  for (const WindowSource::ActorAnimSetting::Item& item : setting.items) {
    out.Int32(strings_.Add(item.clipBundle)).Int32(strings_.Add(item.clipAsset));
    out.Int32(strings_.Add(item.overrideBundle)).Int32(strings_.Add(item.overrideAsset)).Float(item.length);
  }
  return actorAnimSettings_.Add(out.View());
}

Result<> EntityBlobWriter::AddTree(std::string_view abName, std::string_view assetName, const WindowSource& window) {
  // VisitNamed looks up animation settings in this window, so it must be set before the first
  // AddBlock.
  window_ = &window;
  ByteWriter tree;
  // The head takes 12 bytes and each node another 12, so a window with three nodes takes 48.
  tree.Int16(0).Int32(strings_.Add(abName));
  tree.Int32(strings_.Add(assetName)).Int16(static_cast<int16_t>(window.nodes.size()));
  for (const WindowSource::Node& node : window.nodes) {
    const Result<int> block = AddBlock(node);
    // The call ends before the tree is added, but what earlier nodes put into the pools remains.
    if (!block) return Fail("node \"{}\", {}", node.name, block.Error());
    tree.UInt16(static_cast<uint16_t>(node.createFlags)).Int32(strings_.Add(node.name));
    tree.Int16(static_cast<int16_t>(node.parent)).Int32(*block);
  }
  trees_.Add(tree.View());
  return {};
}

Bytes EntityBlobWriter::Finish() const {
  using enum RGUIData::SerializeID;
  // One writer for each section id, so a section that receives nothing is still passed on, empty,
  // and the later ones keep their places.
  std::array<ByteWriter, static_cast<size_t>(Max)> writers;
  const auto section = [&](RGUIData::SerializeID id) -> ByteWriter& { return writers[static_cast<size_t>(id)]; };

  section(StringPool).Append(strings_.Write());
  // Four pools share this section one after another, and the next line does the same with three;
  // their order here is part of the format.
  for (const ItemPool* numbers : {&bytes_, &shorts_, &ints_, &floats_}) numbers->WriteTo(section(ValuePool));
  for (const ItemPool* vectors : {&float2s_, &float3s_, &float4s_}) vectors->WriteTo(section(VectorPool));
  colors_.WriteTo(section(ColorPool));
  fonts_.WriteTo(section(FontDataPool));
  curves_.WriteTo(section(AnimationCurvePool));
  gradients_.WriteTo(section(GradientPool));
  actorAnimSettings_.WriteTo(section(ActorAnimControllerSettingDataPool));
  if (particles_) section(ParticleSystemPool).Append(particles_->Section().Finish());
  if (particles_) particles_->MeshParticleSection().WriteTo(section(MeshParticleRendererPool));
  section(ComDataPool).Int32(static_cast<int32_t>(records_.size()));
  for (const auto& [kind, records] : records_) {
    // Each group holds the kind, the number of its records and their bytes under one length. The
    // indices from AddRecord count inside such a group.
    section(ComDataPool).Write(kind).Int32(records.Count()).SizedText(AsText(records.Items()));
  }
  blocks_.WriteTo(section(ComBlockPool));
  trees_.WriteTo(section(NodeTrees));

  std::vector<Bytes> sections;
  for (ByteWriter& writer : writers) sections.push_back(writer.Take());
  return WriteSectionTable(sections);
}

}  // namespace Quorvel
