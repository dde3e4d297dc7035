/*
 * Gives scripts one interface to scene objects, components, transforms, animators, canvases and
 * layout in both modes. Bind registers functions that choose their path when called: many test
 * RGUIEngine::IsOpen each time and go either to the entity runtime or to the plain engine
 * operation. Because the test is made per call and not at binding, the registration itself does
 * not depend on the mode. Canvas sorting decides by whether the object has a node.
 */
#include "app/script/script_re_register.h"

#include "entity/components/canvas_components.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/script_rgui.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "scene_components/mirrors/rgui_animator.h"
#include "velmora/animation/animator_events.h"
#include "velmora/core/extensions.h"
#include "widgets/layout/classic_layout.h"

namespace Quorvel {
namespace {

using Name = std::string_view;
using Types = std::vector<const Type*>;

/// The scripts' own profile markers, which nothing records.
struct ScriptProfile {};

// These overloads let one template serve a scene object, a component or an RGUICom: each yields
// the scene object at which a lookup starts.
SceneObject& ObjectOf(SceneObject& object) { return object; }
SceneObject& ObjectOf(Component& component) { return component.GetObject(); }
SceneObject& ObjectOf(RGUICom& com) { return *Ref(com.GetGameObject()); }

// The lookup is a template argument, so each instance is a plain function with nothing captured,
// ready to be registered as a method.
template <auto Lookup, class Holder>
Object* OnObject(Holder& self, const Type& type) {
  return Lookup(ObjectOf(self), type);
}

template <auto Search, class Holder>
auto FromObject(Holder& self, const Type& type, std::optional<bool> includeInactive) {
  // An includeInactive that the script leaves out is passed on as false.
  return Search(ObjectOf(self), type, includeInactive.value_or(false));
}

// With the runtime off nothing has a node, so the lookups need not ask for the mode.
template <class Holder>
ScriptClass<Holder> BindOwnLookups(ScriptClass<Holder> holder) {
  return holder.Method("GetComponent", &OnObject<&ScriptRGUI::GetComponent, Holder>)
      .Method("GetOrAddComponent", &OnObject<&ScriptRGUI::GetOrAddComponent, Holder>);
}

template <class Holder>
ScriptClass<Holder> BindLookups(ScriptClass<Holder> holder) {
  // Adds the searches through children and parents to the two lookups on the object itself.
  return BindOwnLookups(holder)
      .Method("GetComponentInChildren", &FromObject<&ScriptRGUI::GetComponentInChildren, Holder>)
      .Method("GetComponentInParent", &FromObject<&ScriptRGUI::GetComponentInParent, Holder>)
      .Method("GetComponentsInChildren", &FromObject<&ScriptRGUI::GetComponentsInChildren, Holder>)
      .Method("GetComponentsInParent", &FromObject<&ScriptRGUI::GetComponentsInParent, Holder>);
}

/// The script's handle is dead at once, although the object itself goes later in the frame.
/// With the runtime on, an animator's events come through the dispatcher of its node; an animator outside the tree
/// hears none.
RGUIAnimatorEventDispatcher* NodeDispatcher(Animator& animator) {
  RGUINode* node = RGUINodeTree::GetNodeInGo(&animator.GetObject());
  // The dispatcher is added on first use, so a node gains one only when a script asks for its
  // animator's events.
  return node ? node->GetOrAddCom<RGUIAnimatorEventDispatcher>(ComType::AnimatorEventDispatcher) : nullptr;
}

// The closure owns the function and keeps it for as long as the callback lives. The runtime may
// send no state info, and then the script function gets the parameter alone.
RGUISignalHandle::Callback EntityCallback(ScriptFunction function) {
  return [function = std::move(function)](std::string_view parameter, const AnimatorStateInfo* info) {
    info ? function.Call(parameter, *info) : function.Call(parameter);
  };
}

// Here the info comes as a reference, so the script function gets both arguments each time.
Velmora::AnimatorEventDispatcher::Callback ClassicCallback(ScriptFunction function) {
  return [function = std::move(function)](std::string_view parameter, const AnimatorStateInfo& info) {
    function.Call(parameter, info);
  };
}

// The two modes hand back different handles, so these push their own results.
int AnimatorListenEvent(lua_State* L, const ScriptCallable&) {
  // Called as a method, so the animator itself is argument 1, the event name 2 and the callback 3.
  Animator& animator = ScriptConvert<Animator>::Get(L, 1);
  const Name name = ScriptConvert<Name>::Get(L, 2);
  ScriptFunction callback = ScriptConvert<ScriptFunction>::Get(L, 3);
  if (!RGUIEngine::IsOpen()) {
    PushToScript(L, Velmora::AnimatorExtensions::ListenEvent(animator, name, ClassicCallback(std::move(callback))));
    return 1;
  }
  RGUIAnimatorEventDispatcher* dispatcher = NodeDispatcher(animator);
  // No result is pushed, so a script that assigns the handle gets nil for an animator outside the
  // tree.
  if (!dispatcher) return 0;
  PushToScript(L, dispatcher->ListenEvent(name, EntityCallback(std::move(callback)), false));
  return 1;
}

// With a callback the script gets no result; without one it gets the object that the wait call
// returns. So WaitEvent("hit", f) returns nothing and WaitEvent("hit") returns one value, in
// either mode, except that an animator without a node yields nothing while the runtime is on.
int AnimatorWaitEvent(lua_State* L, const ScriptCallable&) {
  Animator& animator = ScriptConvert<Animator>::Get(L, 1);
  const Name name = ScriptConvert<Name>::Get(L, 2);
  const bool hasCallback = !ScriptStack::IsNil(L, 3);
  if (!RGUIEngine::IsOpen()) {
    if (hasCallback) {
      Velmora::AnimatorExtensions::WaitEvent(animator, name, ClassicCallback(ScriptConvert<ScriptFunction>::Get(L, 3)));
      return 0;
    }
    PushToScript(L, Velmora::AnimatorExtensions::WaitEvent(animator, name));
    return 1;
  }
  RGUIAnimatorEventDispatcher* dispatcher = NodeDispatcher(animator);
  if (!dispatcher) return 0;
  if (hasCallback) {
    dispatcher->WaitEvent(name, EntityCallback(ScriptConvert<ScriptFunction>::Get(L, 3)));
    return 0;
  }
  PushToScript(L, dispatcher->WaitEvent(name));
  return 1;
}

int DestroyObject(lua_State* L, const ScriptCallable&) {
  // A second argument would be a delay, which this destruction does not take: better an error than an object gone now.
  if (const int count = ScriptStack::Top(L); count != 1) {
    throw std::invalid_argument(fmt::format("Destroy takes exactly one argument, not {}", count));
  }
  // The result of Get is unused: the call is there for its type check, which nil is spared.
  if (!ScriptStack::IsObject(L, 1, Object::kType) && !ScriptStack::IsNil(L, 1)) ScriptConvert<Object>::Get(L, 1);
  // Resolved before the handle is dropped, since the pointer is still needed for the destruction
  // below.
  Object* object = ScriptStack::ToHandle(L, 1).Resolve();
  ScriptStack::DropObject(L, 1);
  // Only a scene object is destroyed through the runtime. For a component or an asset, or with the
  // runtime off, this is null and the plain Destroy takes the object.
  auto* go = RGUIEngine::IsOpen() ? Cast<SceneObject>(object) : nullptr;
  go ? RGUIGameObjects::Destroy(go) : Destroy(object);
  return 0;
}

SceneObject* NewObject(std::optional<Name> givenName, std::optional<Types> components) {
  const Name name = givenName.value_or("");
  Types types = std::move(components).value_or(Types{});
  // Null types go before the choice below, so a list of nothing but nulls counts as empty and
  // gives a plain transform node. The loop at the end also dereferences each entry.
  std::erase(types, nullptr);
  if (RGUIEngine::IsOpen()) {
    return (types.empty() ? RGUIGameObjects::CreateTransformNode(name, nullptr, true)
                          : RGUIGameObjects::CreateEmptyNode(name, types))
        ->GetGameObject();
  }
  auto* object = New<SceneObject>(name);
  for (const Type* type : types) object->AddComponent(*type);
  return object;
}

// With the runtime on this is a get-or-add, so a repeated call for one type need not make a second
// component.
Object* AddComponent(SceneObject& self, const Type& type) {
  return RGUIEngine::IsOpen() ? ScriptRGUI::GetOrAddComponent(self, type) : self.AddComponent(type);
}

void SetActive(SceneObject& self, bool isActive) {
  RGUIEngine::IsOpen() ? ScriptRGUI::SetActive(self, isActive) : self.SetActive(isActive);
}

Transform* GetParent(Transform& self) {
  return RGUIEngine::IsOpen() ? ScriptRGUI::TransformGetParent(self) : self.Parent();
}

void SetParent(Transform& self, Transform* parent, std::optional<bool> worldPositionStays) {
  // Left out, the flag counts as true, which is also what an assignment to the parent property
  // passes.
  const bool stays = worldPositionStays.value_or(true);
  RGUIEngine::IsOpen() ? ScriptRGUI::TransformSetParent(self, parent, stays) : self.SetParent(parent, stays);
}

Transform* Find(Transform& self, Name path) {
  return RGUIEngine::IsOpen() ? ScriptRGUI::TransformFind(self, path) : self.Find(path);
}

// With the runtime on this is the same lookup as Find; only the plain path has a search of its
// own.
Transform* FindHard(Transform& self, std::optional<Name> givenPath) {
  const Name path = givenPath.value_or("");
  return RGUIEngine::IsOpen() ? ScriptRGUI::TransformFind(self, path) : Velmora::FindHard(self, path);
}

Transform* FindByName(Transform& self, Name name) {
  return RGUIEngine::IsOpen() ? ScriptRGUI::TransformFindByName(self, name) : Velmora::FindByName(self, name);
}

/// A node's canvas is set through its mirror, which would otherwise put its own values back.
template <class Value, void (RGUICanvas::*SetMirror)(Value), void (Canvas::*Set)(Value)>
void SetSorting(Canvas& canvas, Value value) {
  // The mirror is added if the node has none yet, and then only the mirror is written. A canvas
  // without a node is set directly. For sortingOrder, Value is int and the two pointers are the
  // SetSortingOrder of RGUICanvas and of Canvas.
  RGUINode* node = RGUINodeTree::GetNodeInGo(&canvas.GetObject());
  auto* mirror = node ? node->GetOrAddCom<RGUICanvas>(ComType::Canvas) : nullptr;
  mirror ? (mirror->*SetMirror)(value) : (canvas.*Set)(value);
}

void ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!RGUIEngine::IsOpen()) return LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  // Null is left out here because the object is taken from the rect.
  if (rect) RGUINodeTree::ForceRebuildLayoutImmediate(&rect->GetObject());
}

void BindTransform(ScriptModule& engine) {
  // The property needs a lambda because a setter receives only the new value, while SetParent
  // takes a third argument. FindByName has three forms told apart by the number of names; those
  // with two or three hand them as a list to Velmora's search.
  engine.Class<Transform>("Transform")
      .Property("parent", &GetParent, [](Transform& self, Transform* parent) { SetParent(self, parent, true); })
      .Method("SetParent", &SetParent)
      .Method("Find", &Find)
      .Method("FindHard", &FindHard)
      .Method(
          "FindByName", &FindByName,
          [](Transform& root, Name a, Name b) {
            return Velmora::FindByName(root, {a, b});
          },
          [](Transform& root, Name a, Name b, Name c) {
            return Velmora::FindByName(root, {a, b, c});
          });
}

}  // namespace

void ScriptReRegister::Bind(ScriptModule& globals) {
  globals.Module("ScriptRGUI")
      .Function("IsRGUIEngineOpen", &ScriptRGUI::IsRGUIEngineOpen)
      .Function("GameObjectInstantiate", &ScriptRGUI::GameObjectInstantiate);
  // The sample functions have empty bodies, so markers in the scripts cost a call and nothing
  // more.
  globals.Class<ScriptProfile>("ScriptProfile")
      .Constructor([] { return ScriptProfile{}; })
      .Function("AddProfileBeginSample", [](Name) {})
      .Function("AddProfileEndSample", [] {});
  // An RGUICom gets just the lookups on its own object, without the searches through children and
  // parents.
  BindOwnLookups(globals.Module("Quorvel.WebGL").Class<RGUICom>("RGUICom"));

  ScriptModule engine = globals.Module("Engine");
  // Raw, because the function checks the argument count and drops the script's own handle, neither
  // of which it could do with converted arguments.
  engine.Class<Object>("Object").RawFunction("Destroy", {&DestroyObject});
  BindLookups(engine.Class<SceneObject>("SceneObject"))
      .Constructor(&NewObject)
      .Method("AddComponent", &AddComponent)
      .Method("SetActive", &SetActive);
  BindLookups(engine.Class<Component>("Component"));
  BindTransform(engine);
  engine.Class<Animator>("Animator")
      .RawFunction("ListenEvent", {&AnimatorListenEvent})
      .RawFunction("WaitEvent", {&AnimatorWaitEvent});
  engine.Module("UI.LayoutRebuilder").Function("ForceRebuildLayoutImmediate", &ForceRebuildLayoutImmediate);
  // Reads come straight from the canvas; only writes go through SetSorting.
  engine.Class<Canvas>("Canvas")
      .Property("overrideSorting", &Canvas::OverrideSorting,
                &SetSorting<bool, &RGUICanvas::SetOverrideSorting, &Canvas::SetOverrideSorting>)
      .Property("sortingOrder", &Canvas::SortingOrder,
                &SetSorting<int, &RGUICanvas::SetSortingOrder, &Canvas::SetSortingOrder>);
}

}  // namespace Quorvel
