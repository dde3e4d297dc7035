/*
 * Builds a four-corner mesh for a sprite and hands it to the renderer. The mesh is made when the
 * component is enabled or the sprite changes, and GetMesh remakes it when the public tint or flips
 * differ from those last built. The material can be shared, so the sprite's texture travels in the
 * renderer's property block instead.
 */
#include "platform/canvas/sprite_renderer.h"

#include <tuple>
#include <utility>

#include "platform/assets/fields/fields.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/device/render_state.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/resources/texture.h"

namespace Engine {
Material* SpriteRenderer::DefaultMaterial() {
  constexpr int kTransparentQueue = 3000;
  static Ref<Material> material;
  if (!material) {
    material = New<Material>(Shader::Find("Quorvel/Unlit"));
    material->SetRenderQueue(kTransparentQueue);
    material->SetInt(PropertyId("_SrcBlend"), static_cast<int>(BlendFactor::SrcAlpha));
    material->SetInt(PropertyId("_DstBlend"), static_cast<int>(BlendFactor::OneMinusSrcAlpha));
    material->SetInt(PropertyId("_ZWrite"), 0);
    material->SetInt(PropertyId("_Cull"), static_cast<int>(CullMode::Off));
  }
  return material.Get();
}

Sprite* SpriteRenderer::GetSprite() const { return sprite_.Get(); }

void SpriteRenderer::SetSprite(Sprite* sprite) {
  // Setting null leaves the old quad in place, but GetMesh then returns no mesh.
  if (sprite_ == sprite) return;
  sprite_ = sprite;
  Rebuild();
}

Mesh* SpriteRenderer::GetMesh() {
  if (!sprite_ || !sprite_->GetTexture()) return nullptr;
  // `color` and the flips are plain fields that change without notice, so they are compared here,
  // when the mesh is asked for.
  if (built_ != Shape{color, flipX, flipY}) Rebuild();
  return quad_.Get();
}

void SpriteRenderer::Describe(Fields& f) {
  Renderer::Describe(f);
  f.Field("sprite", sprite_);
  f.Field("color", color);
  f.Field("flipX", flipX);
  f.Field("flipY", flipY);
  f.Enum("drawMode", drawMode, {"Simple", "Sliced", "Tiled"});
  f.Enum("maskInteraction", maskInteraction, {"None", "VisibleInsideMask", "VisibleOutsideMask"});
  f.Enum("spriteSortPoint", spriteSortPoint, {"Center", "Pivot"});
}

void SpriteRenderer::OnEnable() {
  Renderer::OnEnable();
  if (!SharedMaterial()) SetSharedMaterial(DefaultMaterial());
  Rebuild();
}

void SpriteRenderer::OnDestroy() {
  DestroyImmediate(quad_);
  Renderer::OnDestroy();
}

void SpriteRenderer::Rebuild() {
  // Returns before `built_` is updated, so a change made while disabled is still noticed later.
  if (!sprite_ || !IsActiveAndEnabled()) return;
  const SpriteData& data = sprite_->Data();
  const Vector2 size = sprite_->Size();
  // The lower left corner of the visible pixels, seen from the pivot. With a left padding of 20,
  // 80 visible pixels, a pivot of 0.5 and 100 pixels per unit, x runs from (20 - 50) / 100 = -0.3
  // to 0.5; flipped, from -0.5 to 0.3.
  const Vector2 corner{data.padding.x - data.pivot.x * size.x, data.padding.y - data.pivot.y * size.y};
  Vector2 min = corner / data.pixelsPerUnit;
  Vector2 max = (corner + data.textureRect.Size()) / data.pixelsPerUnit;
  // The pair holds copies of both old values, so neither assignment disturbs the other. Minimum
  // and maximum keep their order.
  if (flipX) std::tie(min.x, max.x) = std::pair(-max.x, -min.x);
  if (flipY) std::tie(min.y, max.y) = std::pair(-max.y, -min.y);
  built_ = {color, flipX, flipY};
  const Vector4 uv = sprite_->OuterUV();

  const Vector3 positions[] = {{min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}, {max.x, min.y, 0}};
  // Each corner takes its texture coordinates with it as the quad is mirrored.
  Vector2 uvs[] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
  if (flipX) std::swap(uvs[0], uvs[3]), std::swap(uvs[1], uvs[2]);
  if (flipY) std::swap(uvs[0], uvs[1]), std::swap(uvs[2], uvs[3]);
  const Color32 tint = ToColor32(color);
  const Color32 colors[] = {tint, tint, tint, tint};
  const uint32_t indices[] = {0, 1, 2, 2, 3, 0};
  if (!quad_) quad_ = New<Mesh>();
  quad_->SetPositions(positions);
  quad_->SetUvs(0, uvs);
  quad_->SetColors(colors);
  quad_->SetIndices(indices);

  // Works on a copy of the current block, so that properties set by others survive.
  MaterialPropertyBlock block = PropertyBlock();
  block.SetTexture(ShaderIds::MainTex, data.texture);
  SetPropertyBlock(&block);
}

}  // namespace Engine
