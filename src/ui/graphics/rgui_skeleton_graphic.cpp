/*
 * Loads, animates and draws a 2D skeleton as a canvas graphic. In bundle mode OnUpdate polls two
 * loads, the atlas texture and the skeleton data, and the graphic stays hidden until both are in
 * and the skeleton is set up; outside bundles the set-up comes on awake. After that OnUpdate
 * advances the pose and OnLateUpdate turns it into a mesh, while a static or frozen skeleton keeps
 * the one it has. The texture is given back on disabling, the data on destruction.
 */
#include "ui/graphics/rgui_skeleton_graphic.h"

#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_runners.h"
#include "foundation/tables/system_infos.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/loop/time.h"
#include "platform/skeleton2d/animation_state.h"
#include "platform/skeleton2d/skeleton_data_asset.h"
#include "pools/animation/skeleton_data_asset_pools.h"
#include "pools/interface/texture_pools.h"

namespace Quorvel {

void SkeletonGraphicItem::Describe(RecordFields& f) {
  DescribeColorAndMaterial(f);
  f.Asset("skeleton", skeletonAsset);
  f.Asset("atlas", atlas);
  f.StringId("initialSkinName", initialSkinName);
  f.StringId("startingAnimation", startingAnimation);
  f.Field("isSync", isSync);
  f.Field("useClipping", useClipping);
  f.Field("pmaVertexColors", pmaVertexColors);
  f.Field("tintBlack", tintBlack);
  f.Field("calculateTangents", calculateTangents);
  f.Field("addNormals", addNormals);
  f.Field("initialFlipX", initialFlipX);
  f.Field("initialFlipY", initialFlipY);
  f.Field("startingLoop", startingLoop);
  f.Field("freeze", freeze);
  f.Field("unscaledTime", unscaledTime);
  f.Field("isStaticSkeleton", isStaticSkeleton);
  f.Field("raycastTarget", raycastTarget);
  f.Field("maskable", maskable);
  f.Field("zSpacing", zSpacing);
  f.Field("timeScale", timeScale);
}

RGUISkeletonGraphic::RGUISkeletonGraphic() = default;

RGUISkeletonGraphic::~RGUISkeletonGraphic() { DisposeMeshBuffers(); }

void RGUISkeletonGraphic::ReadInPool(int index) {
  const auto& item = Record<SkeletonGraphicItem>(index);
  ReadGraphic(item);
  // Copies the settings part of the record in one assignment, so a field added to
  // SkeletonGraphicSettings comes along without a line here.
  static_cast<SkeletonGraphicSettings&>(*this) = item;
}

void RGUISkeletonGraphic::SetAnimation(std::string_view name, bool isLoop) {
  animationName = name;
  loop = isLoop;
  // The request is stored before the state is looked for. Without a state the flag stays set and
  // Initialize plays the request later. Setting one flag clears the other, so of several early
  // requests the last one wins.
  isSetAnimtion = true;
  isSetEmptyAnimtion = false;
  if (!state) return;
  state->SetAnimation(0, animationName, loop);
  isSetAnimtion = false;
  isSetEmptyAnimtion = false;
}

void RGUISkeletonGraphic::SetEmptyAnimation(float duration) {
  mixDuration = duration;
  // Waits for Initialize in the same way as SetAnimation, with the duration kept in mixDuration.
  isSetEmptyAnimtion = true;
  isSetAnimtion = false;
  if (!state) return;
  state->SetEmptyAnimation(0, mixDuration);
  isSetEmptyAnimtion = false;
}

// Looks at the first material of the first atlas and gives null if any link on the way is missing.
// Initialize uses that null as a sign that it is too early to build.
Texture* RGUISkeletonGraphic::GetMainTexture() const {
  SkeletonDataAsset* data = skeletonDataAsset.Get();
  if (!data || data->atlasAssets.empty() || !data->atlasAssets[0] || data->atlasAssets[0]->materials.empty())
    return nullptr;
  const Material* material = data->atlasAssets[0]->materials[0].Get();
  return material ? material->MainTexture() : nullptr;
}

Mesh* RGUISkeletonGraphic::GetMesh() const {
  // The mesh built last comes first, as an animated build does not write into the graphic's own
  // mesh. The base class's answer serves before the first build and after the buffers are disposed
  // of.
  if (Mesh* built = lastBuiltMesh.Get()) return built;
  return Super::GetMesh();
}

LoadPriority RGUISkeletonGraphic::Priority() const {
  return isSync ? LoadPriority::UIRenderSync : LoadPriority::UIRawImage;
}

void RGUISkeletonGraphic::LoadTexture() {
  if (atlas.bundle.empty() || atlas.asset.empty()) return;
  TexturePools& pools = TexturePools::Instance();
  // The load is asked for once and then polled on each update. Disabling puts the state back to
  // None, so the next enabling asks again.
  if (loadTextureState == LoadState::None) {
    loadTextureState = LoadState::Loading;
    pools.TryLoadTexture(atlas.bundle, atlas.asset, Priority(), true, MemoryTag::Defualt);
  }
  // The texture goes onto the data's material, so it waits for the data.
  if (loadTextureState != LoadState::Loading || !skeletonDataAsset) return;
  Texture* texture = pools.TryGetTexture(atlas.bundle, atlas.asset);
  if (!texture) return;
  loadTextureState = LoadState::Loaded;
  SkeletonDataAsset& data = *skeletonDataAsset;
  if (!data.atlasAssets.empty() && data.atlasAssets[0] && !data.atlasAssets[0]->materials.empty()) {
    if (Material* material = data.atlasAssets[0]->materials[0].Get()) material->SetMainTexture(texture);
  }
  // The material has its new texture by now, so GetMainTexture returns that one for the renderer.
  if (node && node->canvasRenderer) node->canvasRenderer->SetTexture(GetMainTexture());
  SetMaterialDirty();
  UpdateVisibility();
}

void RGUISkeletonGraphic::LoadData() {
  if (skeletonAsset.bundle.empty() || skeletonAsset.asset.empty()) return;
  SkeletonDataAssetPools& pools = SkeletonDataAssetPools::Instance();
  if (loadDataState == LoadState::None) {
    loadDataState = LoadState::Loading;
    pools.TryLoadSkeleton(skeletonAsset.bundle, skeletonAsset.asset, Priority(), true);
  }
  if (loadDataState != LoadState::Loading) return;
  SkeletonDataAsset* data = pools.TryGetSkeleton(skeletonAsset.bundle, skeletonAsset.asset);
  // OnUpdate calls LoadTexture before this, and that waits for the data. If both arrive in the
  // same frame, the data is taken now and the texture on the next update, whose UpdateVisibility
  // then finds both loaded.
  if (!data) return;
  loadDataState = LoadState::Loaded;
  skeletonDataAsset = data;
  UpdateVisibility();
}

void RGUISkeletonGraphic::UpdateVisibility() {
  if (!SystemInfos::s_isAssetBundle) return;
  if (loadTextureState == LoadState::Loaded && loadDataState == LoadState::Loaded) {
    // Set up before the renderer is let loose, so that the first frame shown already has a pose
    // and a mesh.
    TryInitialize();
    SetIsForceRenderingOff(false, ForceRenderingOffType::Default);
  } else {
    SetIsForceRenderingOff(true, ForceRenderingOffType::Default);
  }
}

void RGUISkeletonGraphic::TryInitialize() {
  // The flag is set whatever Initialize achieves, so set-up through here is tried once until
  // Release clears it.
  if (std::exchange(isInitialized, true)) return;
  Initialize(false);
  // Even a static skeleton gets its first pose and mesh.
  const bool wasStatic = std::exchange(isStaticSkeleton, false);
  Update(0);
  UpdateMesh();
  // The flag had to be off during UpdateMesh, which hands it to BuildMesh: while off, the build
  // takes a mesh of the pair instead of the graphic's own.
  isStaticSkeleton = wasStatic;
  SetVertexDirty();
}

void RGUISkeletonGraphic::Initialize(bool overwrite) {
  if ((skeleton && !overwrite) || !skeletonDataAsset || !GetMainTexture()) return;
  SkeletonDataAsset& asset = *skeletonDataAsset;
  std::shared_ptr<const SkeletonData> data = asset.GetSkeletonData();
  if (!data || asset.atlasAssets.empty() || !asset.atlasAssets[0] || asset.atlasAssets[0]->materials.empty()) return;
  std::shared_ptr<const AnimationStateData> stateData = asset.GetAnimationStateData();
  if (!stateData) return Clear();
  // The state must exist before the stored requests are played, or SetAnimation and
  // SetEmptyAnimation would merely store them again.
  state = std::make_shared<SkeletonAnimationState>(std::move(stateData));
  if (isSetAnimtion) SetAnimation(animationName, loop);
  if (isSetEmptyAnimtion) SetEmptyAnimation(mixDuration);

  skeleton = std::make_unique<Skeleton>(std::move(data));
  skeleton->flipX = initialFlipX;
  skeleton->flipY = initialFlipY;

  // With overwrite there may be meshes from an earlier set-up, which have to be destroyed before
  // their references are replaced.
  DisposeMeshBuffers();
  for (MeshBuffer& buffer : meshBuffers) buffer.mesh = New<Mesh>();
  hasMeshBuffers = true;
  if (node && node->canvasRenderer) node->canvasRenderer->SetTexture(GetMainTexture());

  if (!initialSkinName.empty()) skeleton->SetSkin(initialSkinName);
  if (!startingAnimation.empty()) {
    state->SetAnimation(0, startingAnimation, startingLoop);
    // A step of zero length applies the animation's first pose without moving its clock.
    Update(0);
  }
}

void RGUISkeletonGraphic::Clear() {
  // Without a skeleton Update and BuildMesh return at once, so nothing is drawn again until
  // Initialize succeeds.
  skeleton.reset();
  state.reset();
  lastBuiltMesh = nullptr;
  if (node && node->canvasRenderer) node->canvasRenderer->SetMesh(nullptr);
}

void RGUISkeletonGraphic::Update(float deltaTime) {
  if (!skeleton) return;
  // The skeleton and its animation run on the same scaled time: at a timeScale of 0.5 a frame of
  // 0.02 seconds counts as 0.01. The state has to be applied before the world transforms are
  // worked out, as they follow from the pose it writes. Only the skeleton is checked, because
  // Initialize creates the state first and Clear and Release drop both.
  const float t = timeScale * deltaTime;
  skeleton->Update(t);
  state->Update(t);
  state->Apply(*skeleton);
  skeleton->UpdateWorldTransform();
}

void RGUISkeletonGraphic::OnUpdate() {
  if (SystemInfos::s_isAssetBundle) {
    LoadTexture();
    LoadData();
    if (loadTextureState != LoadState::Loaded || loadDataState != LoadState::Loaded) return;
  }
  // This check comes after the loads, so a frozen or static skeleton still gets its assets and its
  // first mesh.
  if (freeze || isStaticSkeleton) return;
  Update(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void RGUISkeletonGraphic::OnLateUpdate() {
  if (freeze || isStaticSkeleton) return;
  // Built in the late update, so the mesh shows the pose that OnUpdate set in this frame.
  BuildMesh(false);
}

bool RGUISkeletonGraphic::UpdateMesh() {
  TryCreateGraphicMesh();
  // The graphic's own mesh is created even without a skeleton; false then says that nothing was
  // built into it.
  if (!skeleton) return false;
  BuildMesh(isStaticSkeleton);
  return true;
}

void RGUISkeletonGraphic::BuildMesh(bool isStatic) {
  if (!skeleton || !hasMeshBuffers) return;
  skeleton->color = color;
  SkeletonMeshGenerator::GenerateSingleSubmeshInstruction(currentInstructions, *skeleton, material.Get());
  // The own mesh was just cleared, so a static build always writes its triangles. A mesh of the pair keeps those it
  // was built with while the attachments stay the same; only an animated build takes one, so that the instruction
  // it remembers is always that of its own content.
  MeshBuffer* buffer = isStatic ? nullptr : &meshBuffers[static_cast<size_t>(nextBuffer)];
  // The pair is used in turn, so an animated build does not write into the mesh that the renderer
  // was given by the build before.
  if (buffer) nextBuffer = 1 - nextBuffer;
  Mesh* target = buffer ? buffer->mesh.Get() : &TryCreateGraphicMesh();
  // The comparison is with what this buffer last held, not with the last frame. If an attachment
  // changes when buffer 0 is due, buffer 0 writes new triangles, buffer 1 does so one build later,
  // and from then on both keep theirs.
  const bool updateTriangles =
      !buffer || SkeletonRenderInstruction::GeometryNotEqual(currentInstructions, buffer->instruction);
  meshGenerator.Begin();
  if (currentInstructions.hasActiveClipping) {
    meshGenerator.AddSubmesh(currentInstructions, *skeleton, updateTriangles);
  } else {
    meshGenerator.BuildMeshWithArrays(currentInstructions, *skeleton, updateTriangles);
  }
  // Scaled after the vertices are generated and before they are copied out, so the mesh gets
  // canvas units: at 100 pixels per unit, 1.5 becomes 150.
  if (node && node->canvas) meshGenerator.ScaleVertexData(node->canvas->ReferencePixelsPerUnit());
  meshGenerator.FillVertexData(*target);
  if (updateTriangles) meshGenerator.FillTriangles(*target);
  lastBuiltMesh = target;
  if (node && node->canvasRenderer) node->canvasRenderer->SetMesh(target);
  // Equal geometry means equal attachments and totals, so the mesh's instruction is already right.
  if (buffer && updateTriangles) buffer->instruction.Set(currentInstructions);
}

void RGUISkeletonGraphic::DisposeMeshBuffers() {
  for (MeshBuffer& buffer : meshBuffers) {
    // The exchange empties the reference before the mesh is destroyed, so a second call finds
    // nothing. That matters because destruction in the node tree, Release and the destructor each
    // come through here.
    if (Mesh* mesh = std::exchange(buffer.mesh, nullptr).Get()) Destroy(mesh);
    buffer.instruction.Clear();
  }
  hasMeshBuffers = false;
  // It may point at a mesh destroyed just now; cleared, it makes GetMesh fall back to the base
  // class.
  lastBuiltMesh = nullptr;
}

void RGUISkeletonGraphic::OnAwakeInNodeTree() {
  Super::OnAwakeInNodeTree();
  // Nothing is loaded outside bundles.
  if (!SystemInfos::s_isAssetBundle) TryInitialize();
}

void RGUISkeletonGraphic::OnEnableInNodeTree() {
  Super::OnEnableInNodeTree();
  // In bundle mode this hides the graphic until its texture is back, since disabling gave that up.
  UpdateVisibility();
  RGUIRunners::AddUpdate(this);
  RGUIRunners::AddLateUpdate(this, 1);
}

void RGUISkeletonGraphic::OnDisableInNodeTree() {
  Super::OnDisableInNodeTree();
  if (SystemInfos::s_isAssetBundle && !atlas.bundle.empty() && !atlas.asset.empty()) {
    // A texture that arrived is released and one still on its way is cancelled, so each request is
    // answered by one of the two. The data's state is left alone here, and the skeleton lives on
    // while the graphic is disabled.
    if (loadTextureState == LoadState::Loaded) TexturePools::Instance().ReleaseTexture(atlas.bundle, atlas.asset);
    if (loadTextureState == LoadState::Loading)
      TexturePools::Instance().TryCancleLoadTexture(atlas.bundle, atlas.asset);
  }
  loadTextureState = LoadState::None;
  RGUIRunners::RemoveUpdate(this);
  RGUIRunners::RemoveLateUpdate(this);
}

void RGUISkeletonGraphic::OnDestroyInNodeTree() {
  Super::OnDestroyInNodeTree();
  DisposeMeshBuffers();
  if (SystemInfos::s_isAssetBundle && !skeletonAsset.bundle.empty() && !skeletonAsset.asset.empty()) {
    // The reference is dropped before the data goes back to its pool. This has to run before
    // Release, which resets loadDataState and with it the knowledge of whether to release or to
    // cancel.
    skeletonDataAsset = nullptr;
    if (loadDataState == LoadState::Loaded)
      SkeletonDataAssetPools::Instance().ReleaseSkeleton(skeletonAsset.bundle, skeletonAsset.asset);
    if (loadDataState == LoadState::Loading)
      SkeletonDataAssetPools::Instance().TryCancleLoadSkeleton(skeletonAsset.bundle, skeletonAsset.asset);
  }
}

void RGUISkeletonGraphic::Release() {
  Super::Release();
  // A released entry holds no settings at all: every flag off and a stopped clock, unlike a fresh record's defaults.
  SkeletonGraphicSettings cleared;
  cleared.useClipping = cleared.pmaVertexColors = cleared.startingLoop = false;
  cleared.timeScale = 0;
  static_cast<SkeletonGraphicSettings&>(*this) = cleared;
  skeletonDataAsset = nullptr;
  animationName.clear();
  loop = false;
  isSetAnimtion = isSetEmptyAnimtion = false;
  mixDuration = 0;
  // Nothing is given back to the pools here, so the disabling and destroying steps must have done
  // that already. The reset states and isInitialized let the next use load and set up its own
  // skeleton.
  loadTextureState = loadDataState = LoadState::None;
  isInitialized = false;
  currentInstructions.Clear();
  skeleton.reset();
  state.reset();
  DisposeMeshBuffers();
}

void RGUISkeletonGraphic::GetInspectorInfo(InspectorRows& rows) const {
  rows.Text("bundleName", skeletonAsset.bundle);
  rows.Text("assetName", skeletonAsset.asset);
  rows.Text("atlasBundleName", atlas.bundle);
  rows.Text("atlasAssetName", atlas.asset);
  rows.Toggle("isSync", isSync);
}

void RGUISkeletonGhostRenderer::GetInspectorInfo(InspectorRows& rows) const { rows.Float("fadeSpeed", fadeSpeed); }

}  // namespace Quorvel
