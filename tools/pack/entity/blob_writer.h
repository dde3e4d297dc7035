#pragma once

#include <map>

#include "foundation/packs/string_table.h"
#include "scene_components/effects/particle_keys.h"
#include "tools/pack/entity/window_source.h"

namespace Quorvel {

/// Writes what RGUIData reads. Equal values, records and component blocks are stored once.
class EntityBlobWriter {
 public:
  EntityBlobWriter();
  ~EntityBlobWriter();

  /// Fails when the blob has grown too many values for the ids that a record has room for.
  Engine::Result<> AddTree(std::string_view abName, std::string_view assetName, const WindowSource& window);
  Engine::Bytes Finish() const;

 private:
  class RecordWriter;
  class ParticleValues;

  /// A list of items in their stored form.
  class ItemPool {
   public:
    /// An item that was added before keeps its id.
    int Add(Engine::ByteSpan item);
    int Count() const { return static_cast<int>(ids_.size()); }
    Engine::ByteSpan Items() const { return items_.View(); }
    /// The count, then the items.
    void WriteTo(Engine::ByteWriter& out) const { out.Int32(Count()).Append(Items()); }

   private:
    std::map<std::string, int, std::less<>> ids_;
    Engine::ByteWriter items_;
  };

  Engine::Result<int> AddRecord(const WindowSource::Com& com);
  Engine::Result<int> AddBlock(const WindowSource::Node& node);
  int AddActorAnimSetting(const WindowSource::ActorAnimSetting& setting);

  /// Record 0 of the particle section, then one record for each particle component.
  int32_t AddParticleSystem(const ParticleSource& source);
  /// Made on first use, with the particle section's record 0.
  ParticleValues& Particles();

  StringTableWriter strings_;
  ItemPool bytes_, shorts_, ints_, floats_;
  std::unique_ptr<ParticleValues> particles_;
  ItemPool float2s_, float3s_, float4s_, colors_, fonts_, curves_, gradients_, actorAnimSettings_;
  /// The template being added.
  const WindowSource* window_ = nullptr;
  std::map<ComType, ItemPool> records_;
  ItemPool blocks_;
  ItemPool trees_;
};

}  // namespace Quorvel
