#pragma once

#include <functional>
#include <vector>

#include "entity/data/record_fields.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

/// One object of the classic template that the packer makes beside each entity tree, for clients that run with the
/// entity runtime off. A record with a classic form fills it in:
///
///     void FadeItem::ToClassic(ClassicNode& node) const {
///       auto& fade = node.Add<Fade>();
///       fade.SetTarget(target);
///       node.WithLinked<Image>(graphic, [&fade](Image& image) { fade.SetGraphic(&image); });
///     }
class ClassicNode {
 public:
  virtual SceneObject& GetObject() = 0;
  /// The template's root object, which carries what the classic runtime looks for on a template as a whole.
  virtual SceneObject& GetRoot() = 0;
  /// The enabled flag of the component being converted.
  virtual bool IsEnabled() const = 0;
  /// The stored asset behind a record's field, for a classic component that refers to it directly. Null for none.
  virtual Object* FindAsset(const AssetNames& names, const Type& type) = 0;
  virtual Object* FindMaterial(int32_t materialId) = 0;

  /// The object's T, added if need be, with the source's enabled flag.
  template <class T>
  T& Add() {
    T& component = *GetObject().GetOrAddComponent<T>();
    component.SetEnabled(IsEnabled());
    return component;
  }

  /// Calls `use(T&)` once every object has its components, if the linked one has a T. Calls keep their order.
  template <class T, class Use>
  void WithLinked(LinkId link, Use use) {
    WithLinkedObject(link, [use](SceneObject& object) mutable {
      if (T* component = object.GetComponent<T>()) use(*component);
    });
  }
  virtual void WithLinkedObject(LinkId link, std::function<void(SceneObject&)> use) = 0;

  /// One slot of an actor animation controller setting: a stand-by clip and where its full clip lies.
  struct ActorAnimSlot {
    AssetNames clip;
    AssetNames full;
    float length = 0;
  };
  /// The slots of the template's setting `id`; none for an unknown id.
  virtual std::vector<ActorAnimSlot> ActorAnimSetting(int32_t id) const = 0;

 protected:
  ~ClassicNode() = default;
};

}  // namespace Quorvel
