#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/objects/behaviour.h"

namespace Engine {

class RectTransform;

/// One template of a window's repeated items.
struct NodePrefabElement {
  Ref<SceneObject> prefab;

  void Describe(Fields& f);
};

/// Holds the templates of a window's repeated items, and puts a reused item back in the state of its template (flags,
/// positions, scales, rotations, texts and font sizes of every rectangle in it) instead of building it anew. Each
/// template is read once per run and kept until a restart.
class NodePrefabList : public Behaviour {
  ENGINE_OBJECT(NodePrefabList, Behaviour);

 public:
  /// What a reset takes from one template object.
  struct NodePrefabAttrCacheStruct {
    bool activeSelf = false;
    Vector2 anchoredPosition;
    Vector3 localScale;
    Quaternion localRotation;
    std::string text;  ///< Empty, with a font size of 0, for an object without a text.
    int fontSize = 0;
  };

  void RegisterEnableCallback(std::function<void()> enableCallback, std::function<void()> disableCallback);
  void UnRegisterEnableCallback() { RegisterEnableCallback(nullptr, nullptr); }

  /// Forgets every template read so far.
  static void OnGameStop();
  /// Resets `node` and the rectangles below it, paired by their order with those of `prefab`, which `node` was built
  /// from. Rectangles beyond the shorter of the two lists are left alone.
  static void ResetNode(SceneObject* node, SceneObject* prefab);

  void Describe(Fields& f) override;

  std::vector<NodePrefabElement> nodeList;
  Ref<SceneObject> nodeRoot;

 protected:
  void OnEnable() override { Call(onEnableCallback_); }
  void OnDisable() override { Call(onDisableCallback_); }

 private:
  /// By value: the callback may register another.
  static void Call(std::function<void()> callback) {
    if (callback) callback();
  }
  static void ResetGo(SceneObject& go, SceneObject& prefab);
  static const std::vector<Ref<RectTransform>>& RectsOf(SceneObject& prefab);

  std::function<void()> onEnableCallback_;
  std::function<void()> onDisableCallback_;

  static inline std::unordered_map<int32_t, NodePrefabAttrCacheStruct> NodePrefabAttrCacheDic;
  static inline std::unordered_map<int32_t, std::vector<Ref<RectTransform>>> NodeRectListCacheDic;
};

}  // namespace Engine
