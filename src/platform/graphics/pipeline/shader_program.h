#pragma once

#include <array>
#include <utility>
#include <vector>

#include "platform/graphics/device/device.h"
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

/// Where a property's value is looked for, in order, before the globals. Any may be null.
struct PropertySources {
  struct Found {
    const MaterialPropertyBlock* block = nullptr;
    const MaterialPropertyBlock::Value* value = nullptr;
  };

  Found Find(PropertyId id) const;
  /// Passes over textures that are null or gone. A property that the shader declares never takes a global texture.
  const MaterialPropertyBlock::Value* FindTexture(PropertyId id, bool declared) const;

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

  /// Makes it the program in use and sets all but the object's uniforms.
  void Bind(GraphicsDevice& device, const PropertySources& sources);
  void SetObject(GraphicsDevice& device, const ObjectValues& object) const;

 private:
  struct ValueSlot {
    PropertyId id;
    uint64_t stamp = 0;  ///< Of the value that it holds; 0 for zeros.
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

  /// The blocks and their versions at a bind. While both are the same, so is where each value is found.
  struct BoundBlocks {
    std::array<const MaterialPropertyBlock*, 4> blocks{};
    std::array<uint64_t, 4> versions{};
    friend bool operator==(const BoundBlocks&, const BoundBlocks&) = default;
  };
  struct FoundValues {
    BoundBlocks blocks;
    std::vector<PropertySources::Found> found;  ///< One for each of values_.
    std::vector<uint64_t> stamps;               ///< Of each found value, 0 for none.
  };

  /// Looks the values up only for blocks that it has not seen as they are.
  const FoundValues& FoundFor(const BoundBlocks& blocks, const PropertySources& sources);
  static void BindValue(GraphicsDevice& device, ValueSlot& slot, const PropertySources::Found& found);
  static void BindTexture(GraphicsDevice& device, const TextureSlot& slot, const PropertySources& sources);

  DeviceResource program_;
  /// A window draws its batches with a few materials in turn, so a few sets of blocks are remembered.
  std::array<FoundValues, 4> foundCache_;
  std::vector<ValueSlot> values_;
  std::vector<TextureSlot> textures_;
  std::vector<ObjectSlot> objectSlots_;
};

}  // namespace Engine
