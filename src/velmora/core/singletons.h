#pragma once

#include "foundation/containers/singleton.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/scene_object.h"

namespace Velmora {

using Quorvel::Singleton;

/// Base of a component with one instance, on an object of its own that survives scene loads and is named after the
/// class. T names Behaviour as its base in ENGINE_OBJECT. Once it is destroyed, the next use makes a new one.
template <class T>
class EngineSingleton : public Behaviour {
 public:
  static T& Instance() {
    CheckInstance();
    return *instance_;
  }

  /// Never makes one.
  static bool InstanceExisted() { return static_cast<bool>(instance_); }

  static void CheckInstance() {
    if (instance_) return;
    // Inactive until registered, so that the component's own creation hooks can use Instance.
    SceneObject* object = New<SceneObject>(T::kType.name);
    object->KeepAcrossSceneLoads();
    object->SetActive(false);
    instance_ = object->AddComponent<T>();
    object->SetActive(true);
  }

 protected:
  void OnQuit() override {
    if (instance_) DestroyImmediate(&instance_->GetObject());
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace Velmora
