#pragma once

#include <memory>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/objects/behaviour.h"

namespace Engine {
class Material;
class Mesh;
class ScriptModule;
class SkinnedMeshRenderer;
class Transform;
}  // namespace Engine

namespace Quorvel {

class ActorRender;

/// Leaves a trail of after-images behind an actor: at a fixed interval it bakes the actor's body into a still mesh,
/// shows it in a pooled ghost object at the pose of that moment, and fades each ghost out through "_AlphaMultiplier".
/// The actor is the classic actor render on the same object.
class CharacterGhost final : public Behaviour {
  ENGINE_OBJECT(CharacterGhost, Behaviour);

 public:
  /// One after-image. Shared with the completion of its object's creation, which may come after the ghost is gone.
  struct GhostItem : std::enable_shared_from_this<GhostItem> {
    enum class State { None, Enable, Disable, Destory };

    State state = State::None;
    int goItemId = 0;
    Ref<SceneObject> gameObj;
    int32_t bakeId = 0;
    Ref<Mesh> bakeMesh;
    Ref<Mesh> orignalMesh;
    Ref<Material> material;
    float showTime = 0;
    Vector3 position;
    Quaternion rotation;

    void Create(SkinnedMeshRenderer& body, Transform* root, int type, float now);
    void Enable(SkinnedMeshRenderer& body, float now);
    void Disable();
    void FadeOut(float now, float speedFactor);
    void Destroy();

   private:
    void OnCreated(SceneObject* object);
    void Bake(SkinnedMeshRenderer& body, float now);
    void TakePose();
  };

  /// The object's ghosts, added when it has none.
  static CharacterGhost* Bind(SceneObject* go);

  /// Starts a run of `maxGhostNum` ghosts, one every `timeInterval` seconds, after hiding the ghosts of the last run.
  /// `maxConcurrentGhostNum` changes nothing.
  void ShowGhost(int type, int maxGhostNum, int maxConcurrentGhostNum, float timeInterval);
  void SetSpeedFactor(float factor) { speedFactor_ = factor; }
  SkinnedMeshRenderer* GetGhostBakeRenderer() const;
  Transform* Root() const;
  void SetRoot(Transform* root);

  const std::vector<std::shared_ptr<GhostItem>>& Ghosts() const { return ghostList_; }
  bool IsRunning() const { return ghostType_ != -1; }

 private:
  void OnStart() override;
  void OnLateUpdate() override;
  void OnDisable() override;
  void DisableAll();

  Ref<SkinnedMeshRenderer> skinnedMeshRenderer_;
  Ref<ActorRender> actorRender_;
  std::vector<std::shared_ptr<GhostItem>> ghostList_;
  int curGhostIdx_ = 0;
  int curMaxGhostNum_ = 5;
  int ghostType_ = -1;
  float ghostInterval_ = 0.2f;
  float ghostLastCreateTime_ = 0;
  float disableAllGhostTime_ = 0;
  float speedFactor_ = 2.5f;
  Ref<Transform> root_;
};

}  // namespace Quorvel
