/*
 * Keeps the one device in use and does the bookkeeping around its virtual calls. Creation passes
 * through Adopt, which counts the new id and wraps it in a DeviceResource; releasing that resource
 * lowers the same count and destroys the id. Uploads and dispatches are added to the counters
 * before the device's own implementation runs.
 */
#include "platform/graphics/device/device.h"

#include <utility>

namespace Engine {
namespace {

// Not a static owner: assets that die while the process exits still give their resources back.
GraphicsDevice* current = nullptr;

}  // namespace

int DeviceCapabilities::MaxInstances() const {
  constexpr int kReservedVectors = 64;
  constexpr int kVectorsPerInstance = 5;
  // Longer arrays save little and slow some compilers down.
  constexpr int kMostInstances = 256;
  // With 256 vectors, (256 - 64) / 5 gives 38 instances; with 4096 the result 806 is cut to 256.
  // The lower bound keeps at least one when few vectors are left.
  return Math::Clamp((maxVertexUniformVectors - kReservedVectors) / kVectorsPerInstance, 1, kMostInstances);
}

bool DeviceCapabilities::CanRenderTo(PixelFormat format) const {
  switch (format) {
    case PixelFormat::Alpha8: return false;
    case PixelFormat::RGBAHalf:
    case PixelFormat::RHalf: return halfFloatTargets;
    case PixelFormat::RG11B10Float:
    case PixelFormat::RFloat:
    case PixelFormat::RGBAFloat: return floatTargets;
    default: return true;
  }
}

DeviceResource& DeviceResource::operator=(DeviceResource&& other) noexcept {
  if (this == &other) return *this;
  // What this object held is given back before the new id replaces it. The other side is left with
  // 0, so only one owner ever releases the id.
  Release();
  id_ = std::exchange(other.id_, 0);
  epoch_ = other.epoch_;
  kind_ = other.kind_;
  return *this;
}

void DeviceResource::Release() {
  if (Id() != 0) {
    // Uses `current` directly, as Current() could create a device just to release something.
    --current->LiveCount(kind_);
    current->OnDestroy(kind_, id_);
  }
  id_ = 0;
}

GraphicsDevice& GraphicsDevice::Current() {
  // Ownership passes to the raw pointer; Install deletes it when the device is replaced.
  if (!current) current = CreateNullDevice().release();
  return *current;
}

void GraphicsDevice::Install(std::unique_ptr<GraphicsDevice> device) {
  ++DeviceResource::currentEpoch_;
  // The new pointer is in place before the old device's destructor runs. After a null argument,
  // the next Current() makes the null device.
  delete std::exchange(current, device.release());
}

// Returns a reference so that Adopt can raise and Release lower the same counter.
int& GraphicsDevice::LiveCount(DeviceResource::Kind kind) {
  if (kind == DeviceResource::Kind::Texture) return counters_.liveTextures;
  return kind == DeviceResource::Kind::Mesh ? counters_.liveMeshes : counters_.livePrograms;
}

DeviceResource GraphicsDevice::Adopt(DeviceResource::Kind kind, DeviceId id) {
  // An id of 0 means that creation failed. It is not counted here, and Release skips it, so the
  // totals stay balanced.
  if (id != 0) ++LiveCount(kind);
  return {kind, id};
}

DeviceResource GraphicsDevice::CreateTexture(const TextureLayout& layout) {
  const auto fits = [&](int size) { return size > 0 && size <= capabilities_.maxTextureSize; };
  // With a limit of 4096, a side of 0 or 4097 gives an empty resource and the device is never
  // asked.
  if (!fits(layout.width) || !fits(layout.height)) return {};
  return Adopt(DeviceResource::Kind::Texture, OnCreateTexture(layout));
}

void GraphicsDevice::UploadTexture(DeviceId texture, int face, PixelRect region, std::span<const uint8_t> pixels) {
  counters_.uploadedBytes += std::ssize(pixels);
  // The length is not passed on, so `pixels` must cover the whole region.
  OnUploadTexture(texture, face, region, pixels.data());
}

DeviceResource GraphicsDevice::CreateMesh() { return Adopt(DeviceResource::Kind::Mesh, OnCreateMesh()); }

void GraphicsDevice::UploadMesh(DeviceId mesh, std::span<const VertexStream> streams,
                                std::span<const uint32_t> indices) {
  for (const VertexStream& stream : streams) counters_.uploadedBytes += std::ssize(stream.bytes);
  // Indices count four bytes each: six of them add 24.
  counters_.uploadedBytes += static_cast<int64_t>(indices.size_bytes());
  OnUploadMesh(mesh, streams, indices);
}

void GraphicsDevice::UpdateMesh(DeviceId mesh, std::span<const VertexStream> streams, int firstVertex,
                                std::span<const uint32_t> indices, int firstIndex) {
  for (const VertexStream& stream : streams) counters_.uploadedBytes += std::ssize(stream.bytes);
  counters_.uploadedBytes += static_cast<int64_t>(indices.size_bytes());
  OnUpdateMesh(mesh, streams, firstVertex, indices, firstIndex);
}

CompiledProgram GraphicsDevice::CompileProgram(const ProgramText& text) {
  CompiledProgram result;
  // OnCompile fills the uniforms and the error in place; an id of 0 leaves the program empty.
  result.program = Adopt(DeviceResource::Kind::Program, OnCompile(text, result.uniforms, result.error));
  return result;
}

void GraphicsDevice::Dispatch(int groupsX, int groupsY, int groupsZ) {
  ++counters_.dispatches;
  OnDispatch(groupsX, groupsY, groupsZ);
}

}  // namespace Engine
