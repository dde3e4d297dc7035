#pragma once

#include <cstdint>

namespace Engine {

/// A rectangle of whole pixels; the origin is at the bottom left.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const PixelRect&) const = default;
};

enum class PixelFormat : uint8_t {
  Alpha8,  ///< Sampled as white with that alpha.
  R8,
  RGB8,
  RGBA8,
  RGB565,
  RGBAHalf,
  RG11B10Float,
  RHalf,
  RFloat,
  RGBAFloat,  ///< For data that shaders fetch by texel, such as particles.
  Depth16,
  Depth24Stencil8,
};

constexpr int BytesPerPixel(PixelFormat format) {
  constexpr int kBytes[] = {1, 1, 3, 4, 2, 8, 4, 2, 4, 16, 2, 4};
  return kBytes[static_cast<int>(format)];
}

constexpr bool IsDepth(PixelFormat format) { return format >= PixelFormat::Depth16; }

enum class FilterMode : uint8_t { Point, Bilinear, Trilinear };
enum class TextureWrapMode : uint8_t { Repeat, Clamp, Mirror };

struct Sampler {
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Clamp;
  bool compareDepth = false;  ///< For `sampler2DShadow`.
  int baseMip = 0;            ///< The sharper levels are not read.

  bool operator==(const Sampler&) const = default;
};

struct TextureLayout {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::RGBA8;
  int mipCount = 1;
  bool cube = false;

  bool operator==(const TextureLayout&) const = default;
};

/// The vertex inputs of a shader, numbered by their location.
/// BoneIndices and BoneWeights: four of each a vertex, for skinning in the vertex shader.
enum class VertexAttribute : uint8_t {
  Position,
  Normal,
  Tangent,
  Color,
  Uv0,
  Uv1,
  Uv2,
  Uv3,
  BoneIndices,
  BoneWeights,
  Count
};

/// How a mesh's indices join its vertices: three to a triangle, or two to a line.
enum class MeshTopology : uint8_t { Triangles, Lines };

enum class ClearFlag : uint8_t { None, Color, Depth /**< The stencil buffer too. */, All };

constexpr ClearFlag operator|(ClearFlag a, ClearFlag b) {
  return static_cast<ClearFlag>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool Clears(ClearFlag flags, ClearFlag part) {
  return (static_cast<int>(flags) & static_cast<int>(part)) != 0;
}

/// A device's name for a texture, mesh or program; 0 is none.
using DeviceId = uint32_t;

/// Owns a texture, mesh or program of the current device. It reads as empty once that device has been replaced, so
/// an asset that outlives a window just uploads itself again.
class DeviceResource {
 public:
  enum class Kind : uint8_t { Texture, Mesh, Program };

  DeviceResource() = default;
  DeviceResource(Kind kind, DeviceId id) : id_(id), epoch_(currentEpoch_), kind_(kind) {}
  DeviceResource(DeviceResource&& other) noexcept { *this = static_cast<DeviceResource&&>(other); }
  DeviceResource& operator=(DeviceResource&& other) noexcept;
  ~DeviceResource() { Release(); }

  DeviceId Id() const { return epoch_ == currentEpoch_ ? id_ : 0; }
  explicit operator bool() const { return Id() != 0; }
  void Release();

 private:
  friend class GraphicsDevice;
  static inline uint32_t currentEpoch_ = 0;

  DeviceId id_ = 0;
  uint32_t epoch_ = 0;
  Kind kind_ = Kind::Texture;
};

}  // namespace Engine
