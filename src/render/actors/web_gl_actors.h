#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <memory_resource>
#include <unordered_map>

#include "platform/math/vector.h"
#include "platform/objects/object.h"

namespace Quorvel {

class IActorRender;
class IMaterialAttach;
class IMeshAttach;

/// The registry of actor renderers. It tells the profiles when actors come and go, and chooses each enabled actor's
/// mesh level of detail from its size on the main camera's screen, in a pass that measures at most 50 actors a frame
/// and walks on from where it stopped. An actor takes part once its renderer switches the level of detail on.
/// Main thread only.
class WebGLActors {
 public:
  /// The main camera as one pass sees it: looked up at the first actor that needs it, and kept for the others.
  class PassEye {
   public:
    /// False without a main camera.
    bool Look();
    Vector3 position;
    float tanHalfFov = 0;

   private:
    bool looked_ = false;
    bool found_ = false;
  };

  class Actor {
   public:
    enum class ActiveState : int32_t { None, Enable, Disable, Destroy };

    /// The smallest screen size of levels 0, 1 and 2.
    static constexpr std::array<float, 3> lodScreenSizes{0.3f, 0.15f, 0.0f};
    /// At or below this size the meshes are dropped (level 3).
    static constexpr float forceRenderingOffScreenSize = 0.04f;

    explicit Actor(IActorRender& actorRender);

    bool IsEnable() const { return activeState == ActiveState::Enable; }
    /// The level that this screen size and bias give.
    static int32_t LevelFor(float screenSize, int32_t lodLevelBias);
    /// What it cost the pass, in units.
    int Evaluate();
    int Evaluate(PassEye& eye);

    IActorRender* actorRender;
    IMeshAttach* meshAttach = nullptr;
    IMaterialAttach* materialAttach = nullptr;
    Vector3 boundExtents;
    ActiveState activeState = ActiveState::None;
    bool isInCullingLinkList = false;
    /// Both attachments are there. Zero extents are asked for again at each visit, and measure nothing.
    bool isVaildCulling = false;
    bool isUseCulling = false;
    int32_t lodLevelBias = 0;
    Vector3 oldWScale;
  };

  /// Units that one frame's pass may spend: a measured actor costs 2.
  static constexpr int kUnitsPerFrame = 99;

  static void Initialize();
  static void OnGameStop();
  static void Update();
  static bool IsInitialized() { return isInitialized; }

  /// Once, when the component is made.
  static void AddActor(IActorRender& actorRender);
  static void RemoveActor(IActorRender& actorRender);
  static void OnEnable(IActorRender& actorRender);
  static void OnDisable(IActorRender& actorRender);
  static void OnDestroy(IActorRender& actorRender);
  /// Measures the actor at once when either value changes. Off puts its meshes back to level 0.
  static void SetIsUseLODCulling(IActorRender& actorRender, bool useCulling, int32_t lodLevelBias);

  /// Null for one not registered.
  static const Actor* Find(const IActorRender& actorRender);
  static size_t ActorCount() { return actorDic.size(); }
  static size_t CullingListCount() { return cullingActorList.size(); }

 private:
  using ActorList = std::pmr::list<std::shared_ptr<Actor>>;

  static inline bool isInitialized = false;
  /// The actors and the list's links are drawn from here, side by side in a few blocks, so that a pass reads them in
  /// order instead of one scattered allocation each among their objects' own. Declared first: it outlives both.
  static inline std::pmr::unsynchronized_pool_resource store;
  static inline std::unordered_map<const IActorRender*, std::shared_ptr<Actor>> actorDic;
  static inline ActorList cullingActorList{&store};
  /// Where the pass stopped; end() to start at the head.
  static inline ActorList::iterator cullingActorIter = cullingActorList.end();
};

}  // namespace Quorvel
