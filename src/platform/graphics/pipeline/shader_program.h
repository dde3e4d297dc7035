#pragma once

#include <array>
#include <utility>
#include <vector>

#include "platform/graphics/device/device.h"
#include "platform/graphics/pipeline/recent_entries.h"
#include "platform/graphics/resources/shader.h"

namespace Engine {

/// The uniforms that change with each object.
struct ObjectValues {
  const Matrix4x4* objectToWorld = nullptr;
  Texture* lightmap = nullptr;
  Vector4 lightmapScaleOffset{};
  Vector4 lights{-1, -1, -1, -1};
  float receiveShadows = 1;
};

/// The versions of the four blocks of a bind, in the order in which they are searched; 0 for a block that is missing.
/// A block's version differs from that of every other block, alive or gone, and it stays only while the block keeps
/// every value and its storage. So the four versions alone say what each look-up would find.
using BlockVersions = std::array<uint64_t, 4>;

/// Whether two sets of versions are the same, written out: it is asked at every bind.
inline bool SameVersions(const BlockVersions& a, const BlockVersions& b) {
  return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3])) == 0;
}

/// Where a property's value is looked for, in order, before the globals. Any may be null.
struct PropertySources {
  struct Found {
    const MaterialPropertyBlock* block = nullptr;
    const MaterialPropertyBlock::Value* value = nullptr;
  };

  Found Find(PropertyId id) const;
  /// Passes over textures that are null or gone. A property that the shader declares never takes a global texture.
  const MaterialPropertyBlock::Value* FindTexture(PropertyId id, bool declared) const;
  BlockVersions Versions() const {
    const auto version = [](const MaterialPropertyBlock* block) { return block ? block->Version() : 0; };
    return {version(properties), version(material), version(defaults), version(globals)};
  }

  const MaterialPropertyBlock* properties = nullptr;
  const MaterialPropertyBlock* material = nullptr;
  const MaterialPropertyBlock* defaults = nullptr;
  /// Taken once here rather than at each of the many look-ups of a bind.
  const MaterialPropertyBlock* globals = &std::as_const(Shader::Globals());
};

/// One compiled variant of a pass. It remembers what its uniforms hold and sends only what differs.
class ShaderProgram {
 public:
  ShaderProgram(const Shader& shader, CompiledProgram compiled);

  /// False once the device that compiled it is gone.
  bool IsAlive() const { return static_cast<bool>(program_); }

  /// Makes it the program in use and sets all but the object's uniforms. `versions` are those of `sources`.
  void Bind(GraphicsDevice& device, const PropertySources& sources, const BlockVersions& versions);
  void SetObject(GraphicsDevice& device, const ObjectValues& object) const;

 private:
  struct ValueSlot {
    PropertyId id;
    UniformInfo uniform;
  };

  struct TextureSlot {
    PropertyId id;
    const ShaderProperty* declared;
    UniformInfo uniform;
  };

  enum class ObjectValue : uint8_t { ObjectToWorld, Lightmap, LightmapScaleOffset, Lights, ReceiveShadows };

  struct ObjectSlot {
    ObjectValue value;
    UniformInfo uniform;
  };

  /// Where the values were found for blocks at some versions. While they are the same, so is where each value is.
  struct FoundValues {
    BlockVersions versions{};
    std::vector<PropertySources::Found> found;  ///< One for each of values_.
    std::vector<uint64_t> stamps;               ///< Of each found value, 0 for none.
  };

  /// Looks the values up only for blocks that it has not seen as they are.
  const FoundValues& FoundFor(const BlockVersions& versions, const PropertySources& sources);
  static void BindValue(GraphicsDevice& device, const ValueSlot& slot, uint64_t& held,
                        const PropertySources::Found& found);
  static void BindTexture(GraphicsDevice& device, const TextureSlot& slot, const PropertySources& sources);

  DeviceResource program_;
  RecentEntries<FoundValues, 4> foundCache_;
  std::vector<ValueSlot> values_;
  /// For each of values_, the stamp of the value that its uniform holds, 0 for zeros. Apart from the slots, so that the
  /// comparison at every bind walks two short arrays.
  std::vector<uint64_t> heldStamps_;
  std::vector<TextureSlot> textures_;
  std::vector<ObjectSlot> objectSlots_;
};

}  // namespace Engine
