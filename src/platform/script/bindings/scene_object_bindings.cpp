/*
 * Gives scripts the objects of a scene: creating, finding, copying and destroying them, and
 * reaching components from them. SceneObject and Component both pass through BindLookups, which
 * registers one set of lookups for either, while ObjectOf turns the holder into the SceneObject
 * that does the work. Optional script arguments get their defaults here, before the C++ call.
 */
#include "platform/assets/object_template.h"
#include "platform/objects/behaviour.h"
#include "platform/script/bindings/core_bindings.h"

namespace Engine {
namespace {

using IncludeInactive = std::optional<bool>;

// Overload resolution picks between these two at compile time, so the templates over Holder need
// no branch: a SceneObject stands for itself, a component for its object.
SceneObject& ObjectOf(SceneObject& object) { return object; }
SceneObject& ObjectOf(Component& component) { return component.GetObject(); }

template <auto Visit, class Holder>
std::vector<Component*> Collect(Holder& holder, const Type& type, IncludeInactive inactive) {
  // Visit is a member function pointer fixed at compile time, so one body serves both the children
  // and the parents search. The visitor stores addresses in the order of the visit; the vector
  // stays empty if nothing is visited, and it does not own the components.
  std::vector<Component*> found;
  (ObjectOf(holder).*Visit)(type, inactive.value_or(false), [&](Component& one) { found.push_back(&one); });
  return found;
}

/// An object and its components answer the same questions.
template <class Holder>
void BindLookups(ScriptClass<Holder> holder) {
  // On a SceneObject, gameObject returns that same object, so a script need not know which kind of
  // holder it has.
  holder.Property("gameObject", [](Holder& self) { return &ObjectOf(self); })
      .Property("transform", &Holder::GetTransform)
      .Property(
          "tag", [](Holder& self) { return ObjectOf(self).Tag(); },
          [](Holder& self, std::string_view tag) { ObjectOf(self).SetTag(tag); })
      .Method("GetComponent", [](Holder& self, const Type& type) { return ObjectOf(self).GetComponent(type); })
      .Method("GetOrAddComponent",
              [](Holder& self, const Type& type) { return ObjectOf(self).GetOrAddComponent(type); })
      .Method("GetComponentInChildren",
              [](Holder& self, const Type& type, IncludeInactive inactive) {
                // A missing flag counts as false, as in Collect.
                return ObjectOf(self).GetComponentInChildren(type, inactive.value_or(false));
              })
      .Method("GetComponentInParent",
              [](Holder& self, const Type& type, IncludeInactive inactive) {
                return ObjectOf(self).GetComponentInParent(type, inactive.value_or(false));
              })
      .Method("GetComponentsInChildren", &Collect<&SceneObject::VisitInChildren, Holder>)
      .Method("GetComponentsInParent", &Collect<&SceneObject::VisitInParents, Holder>);
}

SceneObject* NewSceneObject(std::optional<std::string_view> name, std::optional<std::vector<const Type*>> components) {
  auto* object = New<SceneObject>(name.value_or(""));
  // Components are added in list order, null entries are skipped, and a missing list adds none.
  // value_or returns a vector by value, which the loop keeps alive until it ends.
  for (const Type* type : components.value_or(std::vector<const Type*>{})) {
    if (type) object->AddComponent(*type);
  }
  return object;
}

}  // namespace

void BindSceneObjects(ScriptModule& engine) {
  // Instantiate has two forms; the one for an ObjectTemplate copies the template's root and passes
  // the parent on.
  engine.Class<Object>("Object")
      .Property("name", &Object::Name, &Object::SetName)
      .Method("GetInstanceID", &Object::InstanceId)
      .Method("GetType", &Object::GetType)
      .Method("IsA", &Object::IsA)
      .Function("Destroy", [](Object* object) { Destroy(object); })
      .Function("DestroyImmediate", [](Object* object) { DestroyImmediate(object); })
      .Function("Instantiate", &Instantiate,
                [](ObjectTemplate& original, Transform* parent) { return Instantiate(*Ref(original.Root()), parent); });

  // The chain in the argument runs first; BindLookups then adds the shared lookups to the class it
  // yields.
  BindLookups(engine.Class<SceneObject>("SceneObject")
                  .Constructor(&NewSceneObject)
                  .Function("Find", &SceneObject::Find)
                  .Function("FindWithTag", &SceneObject::FindWithTag)
                  .Property("layer", &SceneObject::Layer, &SceneObject::SetLayer)
                  .Property("activeSelf", &SceneObject::ActiveSelf)
                  .Property("activeInHierarchy", &SceneObject::ActiveInHierarchy)
                  .Method("SetActive", &SceneObject::SetActive)
                  .Method("KeepAcrossSceneLoads", &SceneObject::KeepAcrossSceneLoads)
                  .Method("AddComponent", [](SceneObject& self, const Type& type) { return self.AddComponent(type); }));

  BindLookups(engine.Class<Component>("Component")
                  .Property("enabled", &Component::Enabled, &Component::SetEnabled)
                  .Property("isActiveAndEnabled", &Component::IsActiveAndEnabled));
  engine.Class<Behaviour>("Behaviour");
}

}  // namespace Engine
