/*
 * Draws a textured dome mesh as the sky in place of the usual skybox. Features holds the one dome
 * that overrides the sky, and Draw reports false while its mesh, texture or material is lacking.
 * RBackgroundDome takes over once it has been given both mesh and texture, and works on a clone of
 * a pooled material. BackgroundDome takes over when enabled and builds its material from a shader.
 */
#include "scenes/atmosphere/background_dome.h"

#include "entity/creation/asset_load_pools.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/pipeline/render_context.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/scene_object.h"
#include "render/core/pipeline_context.h"
#include "render/features/features.h"

namespace Quorvel {
namespace {

constexpr float kBoundsSize = 2e9f;
constexpr std::string_view kDomeShader = "Quorvel/SkyDome";

}  // namespace

bool SkyDome::Draw(PipelineContext& context) {
  if (!mesh_ || !texture_ || !material_) return false;
  const PooledCommandList commands("DrawSkybox");
  commands->DrawMesh(mesh_.Get(), Matrix4x4::Identity(), material_.Get());
  context.context->Execute(*commands);
  return true;
}

void SkyDome::SetMesh(Mesh* mesh) {
  mesh_ = mesh;
  // Replaces the mesh's own bounds with a cube that reaches 1e9 units from the origin along each
  // axis.
  if (mesh) mesh->SetBounds(Bounds::CenterSize({}, Vector3::One() * kBoundsSize));
}

void SkyDome::SetTexture(Texture* texture) {
  texture_ = texture;
  if (material_) material_->SetMainTexture(texture);
}

void SkyDome::BecomeSky() { Features::Instance().SetOverrideSkybox(this); }

void SkyDome::StopBeingSky() {
  // Another dome may have taken over since; clearing the override regardless would remove that
  // one.
  if (Features::Instance().GetOVerrideSkybox() == this) Features::Instance().SetOverrideSkybox(nullptr);
}

// Must run before ChangeTexture, which passes the texture on only to a material that exists. If
// the asset is not found there is no material, and Draw keeps returning false.
void RBackgroundDome::Initialize(Vector4 mainTextureScaleOffset) {
  auto* shared = Cast<Material>(AssetLoadPools::TryGetAsset(kMaterialBundle, kMaterialName, Material::kType));
  if (!shared) return;
  // The scale, offset and texture are written to a clone, so the pooled material stays unchanged
  // for its other users.
  material_ = shared->Clone();
  material_->SetVector(ShaderIds::MainTex.ScaleOffset(), mainTextureScaleOffset);
  AssetLoadPools::ReleaseInObj(shared);
}

void RBackgroundDome::Release() {
  DestroyImmediate(material_);
  mesh_ = nullptr;
  texture_ = nullptr;
}

void RBackgroundDome::ChangeMesh(Mesh* mesh) {
  SetMesh(mesh);
  TrySetOverrideSkybox();
}

void RBackgroundDome::ChangeTexture(Texture* texture) {
  SetTexture(texture);
  TrySetOverrideSkybox();
}

void RBackgroundDome::TrySetOverrideSkybox() {
  if (mesh_ && texture_) BecomeSky();
}

void BackgroundDome::ChangeTexture(Texture* texture) {
  SetTexture(texture);
  if (material_) material_->SetVector(ShaderIds::MainTex.ScaleOffset(), MainTexST);
}

Material* BackgroundDome::GetMaterial() {
  if (!material_) {
    material_ = New<Material>(shader ? shader.Get() : Shader::Find(kDomeShader));
    // A texture set while there was no material was only stored; this applies it, together with
    // MainTexST.
    ChangeTexture(texture_.Get());
  }
  return material_.Get();
}

// Colour and the two numbers are ignored. Without a preTexture, or with isChangeSky false,
// curTexture_ stays as it was.
void BackgroundDome::ChangeSceneAtmosphere(Color, float, float, bool isChangeSky) {
  if (preTexture && isChangeSky) curTexture_ = preTexture;
}

void BackgroundDome::RecoverSceneAtmosphere() {
  if (curTexture_) curTexture_ = showTexture_;
}

Texture* BackgroundDome::CurTexture() const { return curTexture_.Get(); }

void BackgroundDome::Describe(Fields& f) {
  f.Field("SkyDome", skyDome);
  f.Field("Shader", shader);
  f.Field("texture", texture_);
  f.Field("MainTexST", MainTexST);
  f.Field("preTexture", preTexture);
}

void BackgroundDome::OnEnable() {
  BecomeSky();
  const MeshFilter* filter = skyDome ? skyDome->GetComponent<MeshFilter>() : nullptr;
  // A mesh set earlier takes precedence over the one of skyDome.
  if (!mesh_ && filter) SetMesh(filter->sharedMesh.Get());
  GetMaterial();
}

void BackgroundDome::OnDisable() {
  // Gives up the sky first, so that Features no longer refers to this dome when its material goes.
  StopBeingSky();
  DestroyImmediate(material_);
}

void BackgroundDome::OnDestroy() { DestroyImmediate(material_); }

}  // namespace Quorvel
