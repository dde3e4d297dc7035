#pragma once

#include <initializer_list>
#include <iterator>
#include <string_view>

#include "platform/math/random.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"

// Shorthands of the older framework for lists, components and transforms.
namespace Velmora {

/// Swaps each position with one drawn from the whole list.
template <class List>
void Shuffle(List& list) {
  const int size = static_cast<int>(std::size(list));
  for (int i = 0; i < size; ++i) std::swap(list[i], list[Random::Range(0, size)]);
}

template <class T>
T* GetOrAddComponent(const Component& obj) {
  return obj.GetObject().GetOrAddComponent<T>();
}

/// The running client never saves a hierarchy and never unloads a component, so an added one needs no mark.
template <class T>
T* GetOrAddComponentDontSave(const Component& obj) {
  return GetOrAddComponent<T>(obj);
}

template <class T>
bool HasComponent(const Component& obj) {
  return obj.GetObject().GetComponent<T>() != nullptr;
}

/// The nearest T from the component's own object upwards, active or not.
template <class T>
T* GetComponentInParentHard(const Component* obj) {
  if (obj) return obj->GetObject().GetComponentInParent<T>(/*includeInactive=*/true);
  Log::Write(LogType::Assert, "[ComponentExtensions] GetComponentInParentHard, obj is null");
  return nullptr;
}

inline void SetPosition(Transform& transform, float x, float y, float z) { transform.SetPosition({x, y, z}); }
inline void SetLocalPosition(Transform& transform, float x, float y, float z) { transform.SetLocalPosition({x, y, z}); }
inline void SetLocalScale(Transform& transform, float x, float y, float z) { transform.SetLocalScale({x, y, z}); }

/// Follows a path of child names, active or not, always into the first child that matches. An empty path is the start.
Transform* FindHard(Transform& start, std::string_view path);

/// The first transform with one of the names, depth first and beginning with `root` itself.
Transform* FindByName(Transform& root, std::initializer_list<std::string_view> names);
inline Transform* FindByName(Transform& root, std::string_view name) { return FindByName(root, {name}); }

float GetWorldCenterX(const RectTransform& rect);
float GetWorldCenterY(const RectTransform& rect);

}  // namespace Velmora
