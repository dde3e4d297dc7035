#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/tables/bridge.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/math/color.h"
#include "render/actors/actor_render_interface.h"

namespace Engine {
class MeshRenderer;
class SkinnedMeshRenderer;
class Texture;
}  // namespace Engine

namespace Quorvel {

class MeshAttachLogic;

/// How an actor is drawn, whether it is a classic component or an entity one: its renderers with a scene and an
/// interface material each, material quality, shadows, the grey and multiply-colour tints, an occlusion material, a
/// temporary main texture, the render effects, forced hiding while clips, materials or meshes load, and the levels of
/// detail through WebGLActors. The shell lists the renderers and the named nodes, links the attachments and calls the
/// life-cycle steps. Main thread only.
class ActorRenderCore : public IActorRender {
 public:
  /// Material quality: 1 shows the interface material, the others the scene one.
  static constexpr int MATERIAL_QUALITY_PBR = 0, MATERIAL_QUALITY_UI = 1, MATERIAL_QUALITY_HIGH = 2,
                       MATERIAL_QUALITY_LOW = 3;
  /// The post effect: none, grey, multiply colour.
  static constexpr int kPostEffectNone = 0, kPostEffectGray = 1, kPostEffectMultiColor = 2;

  // IActorRender.
  void SetUseMeshLODLevel(int meshLodLevel) override;
  void SetUseMaterialLODLevel(int materialLodLevel) override { this->materialLodLevel = materialLodLevel; }
  void GetAttach(IMeshAttach*& meshAttach, IMaterialAttach*& materialAttach) override;
  std::span<const Ref<SkinnedMeshRenderer>> GetSkinnedMeshRenderers() override;
  Vector3 GetBoundExtents() override;

  /// The renderers of the list in order, empty slots included. Built on the first call and kept.
  std::span<const Ref<Renderer>> GetRenderers();
  /// Those that draw a static mesh, without empty slots.
  std::span<const Ref<MeshRenderer>> GetMeshRenderers();

  /// 0 to 3 choose the materials; any other value is kept and changes nothing.
  void SetMaterialQuality(int materialQuality);
  int GetMaterialQuality() const { return materialQuality; }
  void SetIsCastShadow(bool isCastShadow);
  void SetIsGray(bool isGray);
  void SetIsMultiColor(bool isMultiColor, Color color);
  /// Grey and multiply colour share this one state: the last call wins.
  void SetPostEffect(bool isEnable, int postEffectType, Vector4 postEffectParam);
  void SetSkinQuality(int quality);
  void SetIsDisableAllAttachEffects(bool isDisable, int effectQualityLevel);
  /// In asset-bundle mode: hides the renderers until their materials' textures and their meshes are in.
  void UpdateAttachVisibility();
  void SetIsMainRole(bool isMainRole);
  bool IsMainRole() const { return isMainRole; }
  void SetForceRenderingOffInAnim(bool isForceRenderingOff);
  /// Hands both to WebGLActors: until this is called with true, the actor's size chooses no level.
  void SetIsUseLODCulling(bool useCulling, int lodLevelBias);
  /// Whether the actor has an animation controller of its shell's kind.
  virtual bool HasAnimController() = 0;

  void StopAllRenderEffects();
  void PlayDissolveEffect(Texture* texture);
  void PlayFadeEffect(bool isFadeIn, float time, std::function<void()> callback);
  void PlayBlinkEffect();
  /// Made on first use; null for a type that has none.
  IActorRenderEffect* GetRenderEffect(ActoRenderEffectType type);

  void SetMainTexture(Texture* texture);
  void ResetMainTexture();
  void AddOcclusion(Material* material);
  void RemoveOcclusion();

  /// Every item of that renderer gets both materials; their ids stay.
  void ChangeRenderMaterial(Renderer* targetRenderer, Material* pbrMaterial, Material* uiMaterial);
  /// By table ids: the old ones are given back and the new ones taken.
  void ChangeRenderMaterial(Renderer* targetRenderer, int pbrMaterialId, int uiMaterialId);
  /// Puts on each renderer the material of the quality in force, and applies the tints to the new clones.
  void UpdateSharedMaterial();

  /// The object of the named node, or null; the first of equal names wins.
  SceneObject* FindNode(std::string_view name);
  /// By an id of the scripts' strings.
  SceneObject* FindNode(int nameStrId);

  /// Renderers and their materials, in the template's order. The render effects hold this very list.
  std::vector<RenderItem> renderList;
  /// The nodes that FindNode answers, in order; empty slots allowed.
  std::vector<Ref<SceneObject>> nodeArray;

  // The state, readable for tests and the debugger.
  std::set<Ref<Material>> orignalMaterialSet;
  int materialQuality = -1;
  bool isCastShadow = false;
  bool isDisableAllAttachEffect = false;
  int effectQualityLevel = -1;
  bool isGray = false;
  bool isMultiColor = false;
  Color multiColor = Color::White();
  bool isChangeMainTex = false;
  bool postEffectIsEnable = false;
  int postEffectType = 0;
  Vector4 postEffectParam{0, 0, 0, 0};
  bool isMainRole = false;
  bool isNeedCalcMatRenderering = false;
  bool isNeedCalcMeshRenderering = false;
  int meshLodLevel = 0;
  int materialLodLevel = 0;
  Ref<Material> occlusionMat;
  bool isForceRenderingOffInAnim = false;

 protected:
  ActorRenderCore() = default;
  ~ActorRenderCore() = default;

  // What the shell links.
  virtual IMaterialAttach* MaterialAttachOf() const = 0;
  /// The mesh attachment's logic, for its readiness.
  virtual MeshAttachLogic* MeshAttachOf() const = 0;
  /// The classic actor makes its effects itself; the entity one asks the bridge.
  virtual std::unique_ptr<IActorRenderEffect> CreateRenderEffect(ActoRenderEffectType type);
  /// The name in logs.
  virtual std::string_view ActorName() const = 0;

  // The animation controller of the shell's kind, if it has one.
  virtual void OnMainRoleChanged(bool /*isMainRole*/) {}
  /// The effect attachments below the actor, collected once.
  virtual void ApplyAttachEffects(bool isDisable, int effectQualityLevel) = 0;

  // The life-cycle steps.
  /// Takes the materials by id and tags the renderers when asked to; registers the actor with WebGLActors.
  void Awake(bool resolveMaterials);
  void Enable();
  void Disable();
  /// Every render effect steps; the first frame after a Clear applies quality 0; then the visibility tests.
  void Update();
  /// Gives back the renderers' records and, when asked to, the materials' references; leaves WebGLActors.
  void Destroy(bool releaseMaterials);
  /// For a pooled actor: the tints, effects, occlusion and forced hiding off, quality -1 until the next Update.
  void ClearRender();
  /// Every field back to that of a new actor, the lists emptied; for a pooled component.
  void ResetState();

 private:
  void UpdateGray() { SetPostEffect(isGray, kPostEffectGray, Vector4{0, 0, 0, 0}); }
  /// The post effect on each clone, whatever was stored.
  void ApplyPostEffect();
  void UpdateMatVisibility();
  void UpdateMeshVisibility();
  void SetForceRenderingOff(bool off, int reason);

  std::unordered_map<Ref<Renderer>, Ref<Texture>> mainDir;
  std::vector<std::unique_ptr<IActorRenderEffect>> rendEffects;
  std::map<std::string, Ref<SceneObject>, std::less<>> nodeDic;
  bool isNodeDicBuilt = false;
  std::vector<Ref<Renderer>> renderers;
  std::vector<Ref<MeshRenderer>> meshRenderers;
  std::vector<Ref<SkinnedMeshRenderer>> skinneMeshRenderers;
  bool isRenderersBuilt = false, isMeshRenderersBuilt = false, isSkinnedBuilt = false;
};

}  // namespace Quorvel
