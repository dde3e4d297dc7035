#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/device/device_types.h"
#include "platform/graphics/device/render_state.h"
#include "platform/math/color.h"

namespace Engine {

struct DeviceCapabilities {
  std::string name;
  int maxTextureSize = 0;
  int maxVertexUniformVectors = 0;
  bool halfFloatTargets = false;
  bool floatTargets = false;  ///< Also 11-11-10.
  bool compute = false;
  std::array<int, 3> maxComputeGroupSize{};
  int maxComputeGroupTotal = 0;

  bool CanRenderTo(PixelFormat format) const;
  /// How many copies one instanced draw can hold in its uniforms. Shaders know it as MAX_INSTANCES.
  int MaxInstances() const;
};

/// Totals since the device was made; the difference of two readings gives the cost of a frame.
struct DeviceCounters {
  int64_t draws = 0;
  int64_t triangles = 0;
  int64_t dispatches = 0;
  int64_t uploadedBytes = 0;
  int liveTextures = 0;
  int liveMeshes = 0;
  int livePrograms = 0;
};

struct VertexStream {
  VertexAttribute attribute;
  int components;  ///< Floats per vertex; for the colour, bytes.
  std::span<const std::byte> bytes;
};

enum class UniformType : uint8_t { Float, Vector2, Vector3, Vector4, Int, Matrix, Texture, CubeTexture, Image };

struct UniformInfo {
  std::string name;
  UniformType type = UniformType::Float;
  int count = 1;  ///< Above 1 for an array.
  int slot = 0;   ///< The location of a value; the unit of a texture or an image.
};

/// Either a vertex and a fragment stage, or a compute stage.
struct ProgramText {
  std::string vertex;
  std::string fragment;
  std::string compute;
};

struct CompiledProgram {
  DeviceResource program;  ///< Empty when compiling failed.
  std::vector<UniformInfo> uniforms;
  std::string error;
};

/// The textures that draws go to; with neither, the screen.
struct DeviceTarget {
  DeviceId color = 0;
  DeviceId depth = 0;
  int mip = 0;

  bool operator==(const DeviceTarget&) const = default;
};

/// The narrow interface under all drawing. Main thread only. Rows of pixels run from the bottom up, tightly packed.
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  /// The device in use: a null device until a window installs a real one.
  static GraphicsDevice& Current();
  /// Replaces the device in use, and with it every resource. Null brings back a null device.
  static void Install(std::unique_ptr<GraphicsDevice> device);

  const DeviceCapabilities& Capabilities() const { return capabilities_; }
  /// Turns capabilities off, to run the paths that weaker devices take.
  void Restrict(const DeviceCapabilities& weaker) { capabilities_ = weaker; }
  const DeviceCounters& Counters() const { return counters_; }

  DeviceResource CreateTexture(const TextureLayout& layout);
  void UploadTexture(DeviceId texture, int face, PixelRect region, std::span<const uint8_t> pixels);
  virtual void SetSampler(DeviceId texture, const Sampler& sampler) = 0;
  virtual void GenerateMips(DeviceId texture) = 0;

  DeviceResource CreateMesh();
  void UploadMesh(DeviceId mesh, std::span<const VertexStream> streams, std::span<const uint32_t> indices);
  /// Rewrites runs of an uploaded mesh in place: each stream holds the vertices from `firstVertex` on, of an attribute
  /// that the last upload had, and `indices` those from `firstIndex` on. Counts and layout stay as uploaded.
  void UpdateMesh(DeviceId mesh, std::span<const VertexStream> streams, int firstVertex,
                  std::span<const uint32_t> indices, int firstIndex);

  CompiledProgram CompileProgram(const ProgramText& text);

  /// Tells a device that draws off screen how large its screen is.
  virtual void ResizeScreen(int width, int height) = 0;
  virtual void SetTarget(const DeviceTarget& target) = 0;
  virtual void SetViewport(PixelRect rect) = 0;
  /// Limits draws and clears; null lifts the limit.
  virtual void SetScissor(const PixelRect* rect) = 0;
  virtual void Clear(ClearFlag flags, Color color) = 0;
  /// Reads a region of a target, clamped to 8 bits. The current target stays bound.
  virtual void ReadPixels(const DeviceTarget& source, PixelRect region, std::span<Color32> pixels) = 0;
  /// Waits until all is drawn. Where no buffers are swapped, nothing else keeps frames from piling up.
  virtual void Finish() = 0;

  virtual void SetState(const RenderState& state) = 0;
  virtual void UseProgram(DeviceId program) = 0;
  /// Sets the first `count` elements of a uniform of the program in use. Integers arrive as floats too.
  virtual void SetUniform(const UniformInfo& uniform, const float* values, int count) = 0;
  virtual void BindTexture(int unit, DeviceId texture) = 0;
  virtual void BindImage(int unit, DeviceId texture, int mip) = 0;

  void Draw(DeviceId mesh, int firstIndex, int indexCount, int instances = 1,
            MeshTopology topology = MeshTopology::Triangles) {
    ++counters_.draws;
    if (topology == MeshTopology::Triangles) counters_.triangles += int64_t{indexCount} / 3 * instances;
    OnDraw(mesh, firstIndex, indexCount, instances, topology);
  }
  void Dispatch(int groupsX, int groupsY, int groupsZ);

 protected:
  // The public forms of these keep the counters, so that every device counts alike.
  virtual DeviceId OnCreateTexture(const TextureLayout& layout) = 0;
  virtual void OnUploadTexture(DeviceId texture, int face, PixelRect region, const uint8_t* pixels) = 0;
  virtual DeviceId OnCreateMesh() = 0;
  virtual void OnUploadMesh(DeviceId mesh, std::span<const VertexStream> streams,
                            std::span<const uint32_t> indices) = 0;
  virtual void OnUpdateMesh(DeviceId mesh, std::span<const VertexStream> streams, int firstVertex,
                            std::span<const uint32_t> indices, int firstIndex) = 0;
  virtual DeviceId OnCompile(const ProgramText& text, std::vector<UniformInfo>& uniforms, std::string& error) = 0;
  virtual void OnDestroy(DeviceResource::Kind kind, DeviceId id) = 0;
  virtual void OnDraw(DeviceId mesh, int firstIndex, int indexCount, int instances, MeshTopology topology) = 0;
  virtual void OnDispatch(int groupsX, int groupsY, int groupsZ) = 0;

  DeviceCapabilities capabilities_;

 private:
  friend class DeviceResource;
  int& LiveCount(DeviceResource::Kind kind);
  DeviceResource Adopt(DeviceResource::Kind kind, DeviceId id);

  DeviceCounters counters_;
};

/// A device that draws nothing and counts everything. It reports the uniforms that a program declares, so the
/// layers above do the same work as with a real one.
std::unique_ptr<GraphicsDevice> CreateNullDevice();

/// A device on the current OpenGL ES 3 context. With `offScreen` its screen is a texture of its own.
std::unique_ptr<GraphicsDevice> CreateGlDevice(bool offScreen);

}  // namespace Engine
