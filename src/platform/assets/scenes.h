#pragma once

#include <string>
#include <vector>

#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/scene_object.h"

namespace Engine {

class SceneAsset;
struct SceneEnvironment;

enum class LoadSceneMode { Single, Additive };

/// The loaded scenes. There is always an active one, which new roots join.
class Scenes {
 public:
  /// Loads at the end of this frame. `name` is a scene's file name, with or without folders and extension, in any open
  /// archive. Single mode first destroys every root that is not kept, and takes the scene's ambient light and fog.
  /// False, with a logged error, if there is none such.
  static bool Load(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  /// Loads inside the call.
  static SceneId LoadNow(SceneAsset& scene, LoadSceneMode mode = LoadSceneMode::Single);
  /// Destroys the scene's objects at the end of the frame. False if it is not loaded or is the only one.
  static bool Unload(std::string_view name);

  /// In the order loaded; the scene of kept objects is none of them.
  static std::vector<SceneId> Loaded();
  static SceneId Active();
  static void SetActive(SceneId scene);
  /// SceneId::None if no loaded scene has the name.
  static SceneId Find(std::string_view name);
  static std::string NameOf(SceneId scene);
  static std::vector<SceneObject*> Roots(SceneId scene);

  static Listeners<SceneId, LoadSceneMode>& OnLoaded();
  /// The scene that was active, and the one that is.
  static Listeners<SceneId, SceneId>& OnActiveChanged();

 private:
  friend class Application;
  friend class PlayerLoop;

  static SceneId Enter(const std::string& name, SceneObject& holder, LoadSceneMode mode,
                       const SceneEnvironment& environment);
  static void FinishLoads();
  static void Reset();
};

}  // namespace Engine
