#pragma once

#include <memory>
#include <string_view>

#include "entity/nodes/rgui_node.h"

namespace Quorvel {

class EntityBlobWriter;

/// The entity runtime without the root, for tests and benchmarks: a "GameRoot" object with its layers, every component
/// kind and service of the client, and the runtime's hooks in the player loop. Whatever fails throws, with the reason.
class EntityRig {
 public:
  /// The bundle of the templates that are added inline.
  static constexpr std::string_view kBundle = "inline";

  EntityRig();
  EntityRig(const EntityRig&) = delete;
  EntityRig& operator=(const EntityRig&) = delete;
  ~EntityRig();

  /// Turns the JSON of a template (see docs/entities.md) into a live tree. It can name no assets, and replaces the
  /// start-up string pool and the blob index; for real content see EntityContentTest.
  RGUINode& Build(std::string_view json) { return Build(json, UILayer()); }
  RGUINode& Build(std::string_view json, Transform* parent);
  /// The same up to the template's identifier, for RGUIGameObjects.
  SceneObject& AddTemplate(std::string_view json);

  /// The descendant with this path.
  static RGUINode& At(const RGUINode& root, std::string_view path);
  /// Its component of a kind.
  template <class T>
  static T& ComAt(const RGUINode& root, std::string_view path, ComType kind) {
    return *Ref<T>((path.empty() ? root : At(root, path)).GetCom<T>(kind));
  }

  /// A plain object that is a logic root.
  Transform* UILayer() const { return uiLayer_.Get(); }
  /// Makes all the objects that the pool would make during the first frames.
  static void FillPools();
  /// Runs the runtime until all that was destroyed is back in the pools.
  static void Drain();
  /// As a restart does. Templates must be added again.
  void Restart();

 protected:
  /// For a fixture that has other layers to stop afterwards.
  void StopRuntime();

  /// Whether the rig starts each frame for SRPTime; off when something else does.
  bool keepsFrameTime = true;

 private:
  void StartRuntime();
  void Update() const;

  Ref<SceneObject> gameRoot_;
  Ref<Transform> uiLayer_;
  std::unique_ptr<EntityBlobWriter> blob_;
  int templateCount_ = 0;
};

}  // namespace Quorvel
