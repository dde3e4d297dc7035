#pragma once

#include "platform/assets/asset.h"
#include "platform/graphics/scene/scene_environment.h"
#include "platform/objects/scene_object.h"

namespace Engine {

/// A tree of objects that is never active and gets no hooks. Its fields can be changed, and copies take the changes.
class ObjectTemplate : public Asset {
  ENGINE_OBJECT(ObjectTemplate, Asset);

 public:
  /// A root in SceneId::Template, to build a tree under without setting off any hook.
  static SceneObject* NewRoot(std::string_view name, const Type& transformType = Transform::kType);

  SceneObject* Root() const { return root_.Get(); }
  /// Takes the tree over: it is destroyed with the template.
  void SetRoot(SceneObject& root);

 protected:
  void OnDestroy() override { DestroyImmediate(root_); }

 private:
  Ref<SceneObject> root_;
};

/// A stored scene. The scene's roots are the children of Root().
class SceneAsset : public ObjectTemplate {
  ENGINE_OBJECT(SceneAsset, ObjectTemplate);

 public:
  void Describe(Fields& f) override;

  /// Taken by whoever shows the scene, so that it never keeps the light of the one before.
  SceneEnvironment environment;
};

/// A deep copy of a template's tree or a live one, with "(Clone)" added to its name and its local placement kept.
/// References into the tree lead into the copy; all others are shared. Hooks run once the whole copy stands.
SceneObject* Instantiate(SceneObject& original, Transform* parent = nullptr);
/// The same copy, under the original name, as a root in SceneId::Template.
SceneObject* CopyAsTemplate(SceneObject& original);

}  // namespace Engine
