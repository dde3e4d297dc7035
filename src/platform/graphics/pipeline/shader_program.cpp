/*
 * Feeds the uniforms of one compiled shader variant. The constructor sorts them into plain values,
 * textures and per-object values. Bind then serves the first two from the property blocks, and
 * SetObject the third for each object drawn. SetObject does not select the program itself, so Bind
 * has to come first. Plain values carry stamps, and one is sent only when its stamp differs from
 * the one its uniform holds; textures and object values are sent every time.
 */
#include "platform/graphics/pipeline/shader_program.h"

#include <algorithm>

namespace Engine {
namespace {

int FloatsPerElement(UniformType type) {
  switch (type) {
    case UniformType::Vector2: return 2;
    case UniformType::Vector3: return 3;
    case UniformType::Vector4: return 4;
    case UniformType::Matrix: return 16;
    default: return 1;
  }
}

// Any cube sampler gets the white cubemap, whatever default the shader declares. A texture that
// the shader does not declare counts as white.
Texture& Fallback(const ShaderProperty* declared, bool cube) {
  if (cube) return Cubemap::White();
  switch (declared ? declared->texture : DefaultTexture::White) {
    case DefaultTexture::Black: return Texture2D::Black();
    case DefaultTexture::Gray: return Texture2D::Gray();
    case DefaultTexture::Bump: return Texture2D::Bump();
    default: return Texture2D::White();
  }
}

}  // namespace

// The first block that has the id wins, even if its value is zero. The block is returned along
// with the value because BindValue needs it to reach the value's numbers.
PropertySources::Found PropertySources::Find(PropertyId id) const {
  for (const MaterialPropertyBlock* block : {properties, material, defaults, globals}) {
    if (const auto* value = block ? block->Find(id) : nullptr) return {block, value};
  }
  return {};
}

// Unlike in Find, an entry without a live texture does not end the search: a null texture in
// `properties` lets the material's show through. The defaults are not searched, since Fallback
// supplies the declared default.
const MaterialPropertyBlock::Value* PropertySources::FindTexture(PropertyId id, bool declared) const {
  for (const MaterialPropertyBlock* block : {properties, material, declared ? nullptr : globals}) {
    if (const auto* value = block ? block->Find(id) : nullptr; value && value->texture) return value;
  }
  return nullptr;
}

ShaderProgram::ShaderProgram(const Shader& shader, CompiledProgram compiled) : program_(std::move(compiled.program)) {
  constexpr std::tuple<std::string_view, UniformType, ObjectValue> kObjectValues[] = {
      {"_ObjectToWorld", UniformType::Matrix, ObjectValue::ObjectToWorld},
      {"_Lightmap", UniformType::Texture, ObjectValue::Lightmap},
      {"_LightmapST", UniformType::Vector4, ObjectValue::LightmapScaleOffset},
      {"_ObjectLights", UniformType::Vector4, ObjectValue::Lights},
      {"_ReceiveShadows", UniformType::Float, ObjectValue::ReceiveShadows}};

  for (UniformInfo& uniform : compiled.uniforms) {
    const PropertyId id = uniform.name;
    // Name and type must both match. A "_Lightmap" declared as a cubemap, for instance, is treated
    // as an ordinary texture.
    const auto perObject = std::ranges::find_if(kObjectValues, [&](const auto& entry) {
      return std::get<std::string_view>(entry) == uniform.name && std::get<UniformType>(entry) == uniform.type;
    });
    // The uniform is moved into exactly one list, which is why its id was taken beforehand. The
    // second test relies on the enum listing the texture and image types from Texture onwards.
    if (perObject != std::end(kObjectValues)) {
      objectSlots_.push_back({std::get<ObjectValue>(*perObject), std::move(uniform)});
    } else if (uniform.type >= UniformType::Texture) {
      textures_.push_back({id, shader.FindProperty(id), std::move(uniform)});
    } else {
      values_.push_back({id, std::move(uniform)});
    }
  }
  // Stamp 0 stands for zeros, so a uniform whose value is found nowhere is not sent until it has
  // held something else.
  heldStamps_.assign(values_.size(), 0);
  // Room for every remembered set now, so that a steady frame allocates nothing whichever one it takes.
  for (FoundValues& entry : foundCache_.Entries()) {
    entry.found.reserve(values_.size());
    entry.stamps.reserve(values_.size());
  }
}

void ShaderProgram::Bind(GraphicsDevice& device, const PropertySources& sources, const BlockVersions& versions) {
  device.UseProgram(program_.Id());
  const FoundValues& found = FoundFor(versions, sources);
  // Only a value with another stamp than the uniform holds goes to the device.
  const uint64_t* wanted = found.stamps.data();
  // Both arrays follow the order of values_, so one index serves stamps, slots and found values
  // alike.
  uint64_t* held = heldStamps_.data();
  for (size_t i = 0, count = heldStamps_.size(); i < count; ++i) {
    if (held[i] != wanted[i]) BindValue(device, values_[i], held[i], found.found[i]);
  }
  for (const TextureSlot& slot : textures_) BindTexture(device, slot, sources);
}

const ShaderProgram::FoundValues& ShaderProgram::FoundFor(const BlockVersions& versions,
                                                          const PropertySources& sources) {
  // An entry stays good while its blocks keep their versions, which also keeps their storage.
  auto [entry, known] = foundCache_.Take([&](const FoundValues& e) { return SameVersions(e.versions, versions); });
  // On a miss the entry is refilled in place; clearing keeps the room reserved by the constructor.
  // A slot without a value still gets an element, or the indexes in Bind would shift.
  if (!known) {
    entry.versions = versions;
    entry.found.clear();
    entry.stamps.clear();
    for (const ValueSlot& slot : values_) {
      const PropertySources::Found found = sources.Find(slot.id);
      entry.found.push_back(found);
      entry.stamps.push_back(found.value ? found.value->stamp : 0);
    }
  }
  return entry;
}

void ShaderProgram::BindValue(GraphicsDevice& device, const ValueSlot& slot, uint64_t& held,
                              const PropertySources::Found& found) {
  const auto [block, value] = found;
  const uint64_t stamp = value ? value->stamp : 0;
  if (std::exchange(held, stamp) == stamp) return;

  const int elementSize = FloatsPerElement(slot.uniform.type);
  if (value) {
    const std::span<const Vector4> numbers = block->Numbers(*value);
    // Counts elements, not vectors: 12 vectors are 48 floats, or 3 matrices, so a uniform array of
    // 100 matrices receives 3. Three vectors make 12 / 16 = 0 matrices, and the uniform is filled
    // with zeros instead.
    const int count = std::min(slot.uniform.count, static_cast<int>(numbers.size()) * 4 / elementSize);
    if (count > 0) return device.SetUniform(slot.uniform, &numbers[0].x, count);
  }
  static std::vector<float> zeros;
  // The buffer is shared by all programs and never shrinks, so it soon stops allocating. An array
  // of 4 matrices needs 64 floats.
  zeros.resize(std::max<size_t>(zeros.size(), slot.uniform.count * elementSize));
  device.SetUniform(slot.uniform, zeros.data(), slot.uniform.count);
}

void ShaderProgram::BindTexture(GraphicsDevice& device, const TextureSlot& slot, const PropertySources& sources) {
  const auto* value = sources.FindTexture(slot.id, slot.declared != nullptr);
  const bool cube = slot.uniform.type == UniformType::CubeTexture;
  // A texture of the wrong shape counts as none: a cubemap set for a flat sampler gives 0 and so
  // the fallback. An image has no fallback and gets 0 itself.
  const DeviceId texture = value && value->texture->IsCube() == cube ? value->texture->Prepare() : 0;
  if (slot.uniform.type == UniformType::Image) {
    device.BindImage(slot.uniform.slot, texture, value ? Math::ToInt(value->vector.x) : 0);
  } else {
    device.BindTexture(slot.uniform.slot, texture != 0 ? texture : Fallback(slot.declared, cube).Prepare());
  }
}

// `objectToWorld` must not be null if the variant uses "_ObjectToWorld". A null lightmap is
// allowed and becomes gray.
void ShaderProgram::SetObject(GraphicsDevice& device, const ObjectValues& object) const {
  for (const auto& [value, uniform] : objectSlots_) {
    switch (value) {
      case ObjectValue::ObjectToWorld: device.SetUniform(uniform, object.objectToWorld->Data(), 1); break;
      case ObjectValue::LightmapScaleOffset: device.SetUniform(uniform, &object.lightmapScaleOffset.x, 1); break;
      case ObjectValue::Lights: device.SetUniform(uniform, &object.lights.x, 1); break;
      case ObjectValue::ReceiveShadows: device.SetUniform(uniform, &object.receiveShadows, 1); break;
      case ObjectValue::Lightmap:
        device.BindTexture(uniform.slot, (object.lightmap ? *object.lightmap : Texture2D::Gray()).Prepare());
        break;
    }
  }
}

}  // namespace Engine
