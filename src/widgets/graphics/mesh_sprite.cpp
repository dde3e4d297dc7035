/*
 * Shows a sprite as a textured quad through the mesh filter and renderer on the same object.
 * OnCreate looks those two up, and SetSprite then sets the texture and refills the quad. The
 * texture travels in a property block, so objects can share one material and still show different
 * pictures.
 */
#include "widgets/graphics/mesh_sprite.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/scene_object.h"

namespace Engine {

Material& MeshSprite::SharedMaterial() {
  static Ref<Material> material;
  if (!material) {
    Shader* shader = Shader::Find(kShader);
    material = New<Material>(shader ? shader : &Shader::Error());
  }
  return *material;
}

Sprite* MeshSprite::GetSprite() const { return sprite_.Get(); }

Mesh* MeshSprite::GetMesh() const { return mesh_.Get(); }

void MeshSprite::OnCreate() {
  meshFilter_ = GetObject().GetComponent<MeshFilter>();
  meshRenderer_ = GetObject().GetComponent<MeshRenderer>();
  if (meshRenderer_) meshRenderer_->SetSharedMaterial(&SharedMaterial());
  // A sprite that arrived before the components were looked up has only been stored, so it is
  // applied again now.
  if (sprite_) SetSprite(sprite_.Get());
}

void MeshSprite::OnDestroy() { DestroyImmediate(mesh_); }

void MeshSprite::SetSprite(Sprite* sprite) {
  sprite_ = sprite;
  SetMainTexture();
  GenerateFilter();
}

void MeshSprite::SetMainTexture() {
  if (!meshRenderer_) return;
  if (!sprite_) return meshRenderer_->SetPropertyBlock(nullptr);
  MaterialPropertyBlock block;
  block.SetTexture("_MainTex", sprite_->GetTexture());
  meshRenderer_->SetPropertyBlock(&block);
}

void MeshSprite::GenerateFilter() {
  if (!sprite_ || !meshFilter_) return;
  const Rect rect = sprite_->GetRect();
  const Vector2 size = rect.Size() / sprite_->PixelsPerUnit();
  const Vector2 pivot = sprite_->Data().pivot;
  // Puts the pivot at the local origin. A 200 by 100 pixel sprite at 100 pixels per unit measures
  // 2 by 1; with pivot (0.5, 0) it spans (-1, 0) to (1, 1).
  const Vector2 min{-size.x * pivot.x, -size.y * pivot.y};
  const Vector2 max = min + size;
  const Vector4 uv = sprite_->OuterUV();
  const std::array<Vector3, 4> positions{{{min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}, {max.x, min.y, 0}}};
  const std::array<Vector2, 4> uvs{{{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}}};
  // Two triangles share the diagonal from corner 0 to corner 2; positions and uvs must keep the
  // same corner order.
  const std::array<uint32_t, 6> triangles{0, 1, 2, 2, 3, 0};
  if (!mesh_) mesh_ = New<Mesh>();
  mesh_->Clear();
  mesh_->SetPositions(positions);
  mesh_->SetUvs(0, uvs);
  mesh_->SetIndices(triangles);
  meshFilter_->sharedMesh = mesh_;
}

void MeshSprite::Describe(Fields& f) { f.Field("m_sprite", sprite_); }

}  // namespace Engine
