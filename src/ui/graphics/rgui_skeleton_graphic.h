#pragma once

#include <array>
#include <memory>

#include "platform/skeleton2d/skeleton_mesh.h"
#include "ui/graphics/rgui_graphic.h"

namespace Engine {
class SkeletonAnimationState;
class Skeleton;
class SkeletonDataAsset;
}  // namespace Engine

namespace Quorvel {

/// What a skeleton graphic is set up with besides its graphic's own settings. The record and the component hold the
/// same struct, so a read is one copy.
struct SkeletonGraphicSettings {
  AssetNames skeletonAsset;
  AssetNames atlas;
  std::string_view initialSkinName;
  std::string_view startingAnimation;
  bool isSync = false;
  // Read and kept, but the mesh is always built the same way.
  bool useClipping = true;
  bool pmaVertexColors = true;
  bool tintBlack = false;
  bool calculateTangents = false;
  bool addNormals = false;
  bool initialFlipX = false;
  bool initialFlipY = false;
  bool startingLoop = true;
  bool freeze = false;
  bool unscaledTime = false;
  bool isStaticSkeleton = false;
  float zSpacing = 0;
  float timeScale = 1;
};

struct SkeletonGraphicItem : GraphicItem, SkeletonGraphicSettings {
  void Describe(RecordFields& f);
};

struct SkeletonGhostRendererItem {
  float fadeSpeed = 10;

  void Describe(RecordFields& f) { f.Field("fadeSpeed", fadeSpeed); }
};

/// Shows a 2D skeleton inside a window: it loads the skeleton data and the atlas texture, makes the skeleton once
/// both are there, plays the animation of track 0 and hands the canvas renderer a new mesh each frame. Two meshes take
/// turns, so that the one being drawn is never rewritten in the same frame.
class RGUISkeletonGraphic final : public RGUIGraphic, private SkeletonGraphicSettings {
  ENGINE_OBJECT(RGUISkeletonGraphic, RGUIGraphic);

 public:
  enum class LoadState : int32_t { None, Loading, Loaded };

  RGUISkeletonGraphic();
  ~RGUISkeletonGraphic() override;

  void SetAnimation(std::string_view name, bool loop);
  void SetEmptyAnimation(float mixDuration);
  void SetIsStaticSkeleton(bool value) { isStaticSkeleton = value; }
  /// Null before the skeleton is made.
  const std::shared_ptr<SkeletonAnimationState>& GetAnimationState() const { return state; }
  float GetTimeScale() const { return timeScale; }
  void SetTimeScale(float value) { timeScale = value; }
  bool IsValid() const { return skeleton != nullptr; }
  Skeleton* GetSkeleton() const { return skeleton.get(); }

  /// Advances the clock and the animation by `deltaTime` times `timeScale`, and poses the skeleton.
  void Update(float deltaTime);

  Texture* GetMainTexture() const override;
  /// The mesh that was built last: a skeleton that animates draws one of its pair, a static one its own.
  Mesh* GetMesh() const override;

  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  struct MeshBuffer {
    Ref<Mesh> mesh;
    SkeletonRenderInstruction instruction;
  };

  bool UpdateMesh() override;
  void LoadTexture();
  void LoadData();
  void UpdateVisibility();
  void TryInitialize();
  void Initialize(bool overwrite);
  void Clear();
  void BuildMesh(bool isStatic);
  void DisposeMeshBuffers();
  LoadPriority Priority() const;

  Ref<SkeletonDataAsset> skeletonDataAsset;
  std::string animationName;
  bool loop = false;
  float mixDuration = 0;
  bool isSetAnimtion = false;
  bool isSetEmptyAnimtion = false;
  LoadState loadTextureState = LoadState::None;
  LoadState loadDataState = LoadState::None;
  bool isInitialized = false;

  std::unique_ptr<Skeleton> skeleton;
  std::shared_ptr<SkeletonAnimationState> state;
  SkeletonMeshGenerator meshGenerator;
  /// Empty until the skeleton is made.
  std::array<MeshBuffer, 2> meshBuffers;
  bool hasMeshBuffers = false;
  int nextBuffer = 0;
  SkeletonRenderInstruction currentInstructions;
  Ref<Mesh> lastBuiltMesh;
};

/// Carries the fade speed of a ghost trail on skeleton nodes, for the debugger; nothing else reads it.
class RGUISkeletonGhostRenderer final : public RGUICom {
  ENGINE_OBJECT(RGUISkeletonGhostRenderer, RGUICom);

 public:
  float fadeSpeed = 10;
  Color32 black{0, 0, 0, 0};

  void ReadInPool(int index) override { fadeSpeed = Record<SkeletonGhostRendererItem>(index).fadeSpeed; }
  void GetInspectorInfo(InspectorRows& rows) const override;
};

}  // namespace Quorvel
