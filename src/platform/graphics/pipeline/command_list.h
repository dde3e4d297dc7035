#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/render_texture.h"

namespace Engine {

/// Names a texture or target: a texture itself, the global texture of a property, or the current camera's target.
struct RenderTargetId {
  RenderTargetId() = default;
  RenderTargetId(Texture* texture) : texture(texture) {}
  RenderTargetId(PropertyId property) : property(property) {}

  /// The camera's part of its target texture or of the screen. Outside a camera, the whole screen.
  static RenderTargetId CameraTarget() {
    RenderTargetId id;
    id.isCameraTarget = true;
    return id;
  }

  bool operator==(const RenderTargetId&) const = default;

  Ref<Texture> texture;
  PropertyId property;
  bool isCameraTarget = false;
};

/// Hints for devices that draw in tiles. Ours keep every buffer whatever these say.
enum class LoadAction : uint8_t { Load, DontCare };
enum class StoreAction : uint8_t { Store, DontCare };

/// Drawing commands, recorded now and run in order by RenderContext::Execute. Values and property blocks are copied
/// when recorded; materials, meshes and textures are read when run. Clearing keeps the storage.
class CommandList {
 public:
  static constexpr int kAllPasses = -1;

  /// The copies of an instanced draw. Unlike all else, these arrays are not copied: keep them until the list has run.
  struct Instances {
    std::span<const Matrix4x4> matrices;
    /// The shader's "InstancingPerDraw": where each copy lies in the lightmap.
    std::span<const Vector4> lightmapScaleOffsets;
  };

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }
  void Clear();

  /// Binds a target with its own depth buffer, and sets the viewport to all of it.
  void SetRenderTarget(RenderTargetId target, int mip = 0) { Add(BindTarget{target, {}, mip}); }
  /// Binds a colour texture with the depth buffer of another.
  void SetRenderTarget(RenderTargetId color, RenderTargetId depth) { Add(BindTarget{color, depth, 0}); }
  /// Clears what lies in the viewport.
  void ClearRenderTarget(ClearFlag flags, Color color = Color::Clear()) { Add(ClearTarget{flags, color}); }
  void SetViewport(PixelRect rect) { Add(Viewport{rect}); }
  /// Limits draws until it is lifted or another target is bound.
  void SetScissor(std::optional<PixelRect> rect) { Add(Scissor{rect}); }
  void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) { Add(ViewProjection{view, projection}); }
  /// For a mirrored view.
  void SetInvertCulling(bool invert) { Add(InvertCulling{invert}); }

  void SetGlobalFloat(PropertyId id, float value) { SetGlobalVector(id, {value, 0, 0, 0}); }
  void SetGlobalVector(PropertyId id, Vector4 value) { Add(GlobalVector{id, value}); }
  void SetGlobalColor(PropertyId id, Color value) { SetGlobalVector(id, ToVector4(value)); }
  void SetGlobalVectorArray(PropertyId id, std::span<const Vector4> values);
  void SetGlobalMatrix(PropertyId id, const Matrix4x4& value) { SetGlobalVectorArray(id, value.columns); }
  void SetGlobalMatrixArray(PropertyId id, std::span<const Matrix4x4> values);
  void SetGlobalTexture(PropertyId id, RenderTargetId texture) { Add(GlobalTexture{id, texture}); }
  void SetGlobalKeyword(PropertyId keyword, bool enabled) { Add(GlobalKeyword{keyword, enabled}); }

  /// Borrows a texture as the global texture `id`, until it is released or the camera ends.
  void GetTemporaryRT(PropertyId id, const RenderTextureDescriptor& descriptor,
                      FilterMode filter = FilterMode::Bilinear) {
    Add(GetTemporary{id, descriptor, filter});
  }
  void ReleaseTemporaryRT(PropertyId id) { Add(ReleaseTemporary{id}); }

  /// Binds the destination and covers it with the material, whose "_MainTex" is the source. Without a material it
  /// copies.
  void Blit(RenderTargetId source, RenderTargetId destination, Material* material = nullptr, int pass = kAllPasses) {
    Add(BlitTexture{source, destination, material, pass});
  }
  void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMesh = 0, int pass = kAllPasses,
                const MaterialPropertyBlock* properties = nullptr) {
    Add(Draw{mesh, matrix, material, subMesh, pass, Keep(properties)});
  }
  /// Draws all copies, in as few calls as the device's uniforms allow; one by one if the pass lacks the keyword
  /// INSTANCING_ON. Culling is as the material and `properties` say, even for mirrored copies.
  void DrawMeshInstanced(Mesh* mesh, int subMesh, Material* material, int pass, Instances instances,
                         const MaterialPropertyBlock* properties = nullptr) {
    Add(DrawInstanced{mesh, material, subMesh, pass, instances, Keep(properties)});
  }
  /// Runs a kernel, which reads its inputs and images from `properties` and the globals.
  void DispatchCompute(Shader* shader, int kernel, int groupsX, int groupsY, int groupsZ,
                       const MaterialPropertyBlock* properties = nullptr) {
    Add(Dispatch{shader, kernel, groupsX, groupsY, groupsZ, Keep(properties)});
  }

 private:
  friend class RenderContext;
  static constexpr int kNoBlock = -1;

  // clang-format off
  struct BindTarget { RenderTargetId color, depth; int mip; };
  struct ClearTarget { ClearFlag flags; Color color; };
  struct Viewport { PixelRect rect; };
  struct Scissor { std::optional<PixelRect> rect; };
  struct ViewProjection { Matrix4x4 view, projection; };
  struct InvertCulling { bool invert; };
  struct GlobalVector { PropertyId id; Vector4 value; };
  struct GlobalArray { PropertyId id; size_t start, size; };
  struct GlobalTexture { PropertyId id; RenderTargetId texture; };
  struct GlobalKeyword { PropertyId keyword; bool enabled; };
  struct GetTemporary { PropertyId id; RenderTextureDescriptor descriptor; FilterMode filter; };
  struct ReleaseTemporary { PropertyId id; };
  struct BlitTexture { RenderTargetId source, destination; Ref<Material> material; int pass; };
  struct Draw { Ref<Mesh> mesh; Matrix4x4 matrix; Ref<Material> material; int subMesh, pass, block; };
  struct DrawInstanced { Ref<Mesh> mesh; Ref<Material> material; int subMesh, pass; Instances instances; int block; };
  struct Dispatch { Ref<Shader> shader; int kernel, groupsX, groupsY, groupsZ, block; };
  // clang-format on
  using Command = std::variant<BindTarget, ClearTarget, Viewport, Scissor, ViewProjection, InvertCulling, GlobalVector,
                               GlobalArray, GlobalTexture, GlobalKeyword, GetTemporary, ReleaseTemporary, BlitTexture,
                               Draw, DrawInstanced, Dispatch>;

  void Add(const Command& command);
  int Keep(const MaterialPropertyBlock* properties);
  const MaterialPropertyBlock* Block(int index) const { return index == kNoBlock ? nullptr : &blocks_[index]; }

  std::string name_;
  std::vector<Command> commands_;
  std::vector<Vector4> vectors_;
  std::vector<MaterialPropertyBlock> blocks_;
  size_t blocksInUse_ = 0;
};

/// An empty list from a pool, which goes back at the end of the scope.
class PooledCommandList {
 public:
  explicit PooledCommandList(std::string_view name);
  ~PooledCommandList();

  CommandList& operator*() const { return *list_; }
  CommandList* operator->() const { return list_.get(); }

 private:
  std::unique_ptr<CommandList> list_;
};

}  // namespace Engine
