/*
 * Offers tweens to Lua scripts. Small adapter templates fill in the arguments that a script leaves
 * out, because a C++ function pointer carries no default arguments. Tweens started on a component
 * are wrapped by kScriptTween or kSnappingScriptTween, which pass them through BindScriptTween; To
 * and Sequence have no component and are bound without it. BindTweens is the entry point and
 * registers the enums, the Tween class, the module functions and the component methods in turn.
 */
#include "platform/tween/tween_bindings.h"

#include "platform/canvas/canvas_group.h"
#include "platform/graphics/scene/camera.h"
#include "platform/tween/transform_tweens.h"

namespace Engine {
namespace {

/// A script's tween that may have ended by itself, which is no mistake of the script's.
struct MaybeTween {
  // Null once the tween has ended.
  Tween* tween;
};

}  // namespace

// Stands outside the unnamed namespace, since a specialization must be declared in a namespace
// that encloses its template, and before the bindings below first use it.
template <>
struct ScriptConvert<MaybeTween> {
  // Accepts whatever the script passes, so that a call on an ended tween gets as far as the null
  // test instead of failing as a wrong argument.
  static bool Is(lua_State*, int) { return true; }
  static MaybeTween Get(lua_State* L, int index) { return {Cast<Tween>(ScriptStack::ToHandle(L, index).Resolve())}; }
};

namespace {

// Drops the operation's result, so PlayForward and PlayBackwards tell a script nothing when called
// on a tween.
template <auto Operation>
void IfAlive(MaybeTween self) {
  if (self.tween) (self.tween->*Operation)();
}

// A switch called without a value turns on, as the defaults in the class do.
template <auto Set>
Tween& Switch(Tween& tween, std::optional<bool> value) {
  return (tween.*Set)(value.value_or(true));
}

// Axis 0 is x, 1 is y and 2 is z. Owner comes last, so that bindings for a Transform need not name
// it.
template <auto Start, int Axis, class Owner = Transform>
Tween& OnAxis(Owner& owner, float end, float duration) {
  return Start(owner, Axis, end, duration);
}

template <auto Start>
Tween& Rotate(Transform& transform, Vector3 degrees, float duration, std::optional<RotateMode> mode) {
  return Start(transform, degrees, duration, mode.value_or(RotateMode::Fast));
}

template <auto Start, class Owner, class Strength>
Tween& Shake(Owner& owner, float duration, Strength strength, std::optional<int> vibrato) {
  return Start(owner, duration, strength, vibrato.value_or(kDefaultVibrato));
}

// One number serves for all axes: 2 becomes (2, 2, 2) for a Vector3, and none at all becomes 1.
// Strength appears in no parameter, so the bindings have to name it.
template <auto Start, class Owner, class Strength>
Tween& ShakeEvenly(Owner& owner, float duration, std::optional<float> strength, std::optional<int> vibrato) {
  return Shake<Start>(owner, duration, Strength::One() * strength.value_or(1), vibrato);
}

Tween& Punch(Transform& transform, Vector3 punch, float duration, std::optional<int> vibrato,
             std::optional<float> elasticity) {
  return DOPunchScale(transform, punch, duration, vibrato.value_or(kDefaultVibrato), elasticity.value_or(1));
}

// An end of 0.5 scales to (0.5, 0.5, 0.5).
Tween& ScaleEvenly(Transform& transform, float end, float duration) {
  return DOScale(transform, Vector3::One() * end, duration);
}

template <class T>
Tween& To(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
  // Checked before a tween is made, so that the mistake shows in the call that made it. An empty
  // function would otherwise throw only when it is called.
  if (!get || !set) throw std::invalid_argument("a tween needs a getter and a setter");
  return Tweens::To(get, set, end, duration);
}

void BindEnums(ScriptModule& m) {
  std::vector<std::pair<std::string_view, Ease>> eases;
  // A name's value is its index, as the size is read before the pair is added: the first gets 0,
  // the second 1. The names must therefore stand in the order of the Ease enumerators.
  for (std::string_view name : kEaseNames) eases.emplace_back(name, Ease(eases.size()));
  m.EnumFrom<Ease>("Ease", eases);
  // These two lists likewise follow the order in which their enumerators are declared, and have to
  // change together with them.
  m.Enum<LoopType>("LoopType", {"Restart", "Yoyo", "Incremental"});
  m.Enum<RotateMode>("RotateMode", {"Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd"});
}

// The methods that set up a tween or build a sequence take a living Tween and return it, so that
// scripts can chain them. Those that control playback take a MaybeTween, because a script may well
// hold on to a tween past its end.
void BindTween(ScriptModule& m) {
  m.Class<Tween>("Tween")
      .Method("SetEase", &Tween::SetEase)
      .Method("SetDelay", &Tween::SetDelay)
      .Method("SetLoops",
              [](Tween& tween, int count, std::optional<LoopType> type) -> Tween& {
                // Leaving out the type sets Restart, even if an earlier call chose Yoyo.
                return tween.SetLoops(count, type.value_or(LoopType::Restart));
              })
      .Method("SetUnscaled", &Switch<&Tween::SetUnscaled>)
      .Method("SetSnapping", &Switch<&Tween::SetSnapping>)
      .Method("SetAutoKill", &Switch<&Tween::SetAutoKill>)
      .Method("SetTarget", &Tween::SetTarget)
      .Method("SetId", &Tween::SetId)
      .Method("OnUpdate", &Tween::OnUpdate)
      .Method("OnComplete", &Tween::OnComplete)
      .Method("Append", &Tween::Append)
      .Method("Join", &Tween::Join)
      .Method("Insert", &Tween::Insert)
      .Method("AppendInterval", &Tween::AppendInterval)
      .Method("AppendCallback", &Tween::AppendCallback)
      // These may also be called on a tween that is gone.
      .Method("Play", &IfAlive<&Tween::Play>)
      .Method("Pause", &IfAlive<&Tween::Pause>)
      .Method("PlayForward", &IfAlive<&Tween::PlayForward>)
      .Method("PlayBackwards", &IfAlive<&Tween::PlayBackwards>)
      .Method("Restart", &IfAlive<&Tween::Restart>)
      .Method("Complete", &IfAlive<&Tween::Complete>)
      .Method("IsActive", [](MaybeTween self) { return self.tween != nullptr; })
      .Method("IsPlaying", [](MaybeTween self) { return self.tween && self.tween->IsPlaying(); })
      .Method("Kill", [](MaybeTween self, std::optional<bool> complete) {
        // Without an argument the tween stops where it is and its completion is not called.
        if (self.tween) self.tween->Kill(complete.value_or(false));
      });
}

// Answers how many tweens were killed. It serves both Tweens.Kill and DOKill, where the component
// itself is the target looked for.
int KillOf(Object& targetOrId, std::optional<bool> complete) {
  return Tweens::Kill(targetOrId, complete.value_or(false));
}

// The moves take a last optional argument for snapping, which is off when left out; scaling,
// turning, punching and shaking take none. Where a method has two forms, the first takes one
// number for all axes and the second a vector. A shake given only its duration fits the first form
// alone, since the vector form requires a strength.
void BindTransformTweens(ScriptModule& engine) {
  engine.Class<Transform>("Transform")
      .Method("DOMove", kSnappingScriptTween<&DOMove>)
      .Method("DOMoveX", kSnappingScriptTween<&OnAxis<&DOMoveAxis, 0>>)
      .Method("DOMoveY", kSnappingScriptTween<&OnAxis<&DOMoveAxis, 1>>)
      .Method("DOMoveZ", kSnappingScriptTween<&OnAxis<&DOMoveAxis, 2>>)
      .Method("DOLocalMove", kSnappingScriptTween<&DOLocalMove>)
      .Method("DOLocalMoveX", kSnappingScriptTween<&OnAxis<&DOLocalMoveAxis, 0>>)
      .Method("DOLocalMoveY", kSnappingScriptTween<&OnAxis<&DOLocalMoveAxis, 1>>)
      .Method("DOLocalMoveZ", kSnappingScriptTween<&OnAxis<&DOLocalMoveAxis, 2>>)
      .Method("DOScale", kScriptTween<&ScaleEvenly>, kScriptTween<&DOScale>)
      .Method("DOScaleX", kScriptTween<&OnAxis<&DOScaleAxis, 0>>)
      .Method("DOScaleY", kScriptTween<&OnAxis<&DOScaleAxis, 1>>)
      .Method("DOScaleZ", kScriptTween<&OnAxis<&DOScaleAxis, 2>>)
      .Method("DORotate", kScriptTween<&Rotate<&DORotate>>)
      .Method("DOLocalRotate", kScriptTween<&Rotate<&DOLocalRotate>>)
      .Method("DOLookAt", kScriptTween<&DOLookAt>)
      .Method("DOPunchScale", kScriptTween<&Punch>)
      .Method("DOShakePosition", kScriptTween<&ShakeEvenly<&DOShakePosition, Transform, Vector3>>,
              kScriptTween<&Shake<&DOShakePosition, Transform, Vector3>>)
      .Method("DOShakeScale", kScriptTween<&ShakeEvenly<&DOShakeScale, Transform, Vector3>>,
              kScriptTween<&Shake<&DOShakeScale, Transform, Vector3>>);

  // An anchored position is a Vector2, so there are axes 0 and 1 only.
  engine.Class<RectTransform>("RectTransform")
      .Method("DOAnchorPos", kSnappingScriptTween<&DOAnchorPos>)
      .Method("DOAnchorPosX", kSnappingScriptTween<&OnAxis<&DOAnchorPosAxis, 0, RectTransform>>)
      .Method("DOAnchorPosY", kSnappingScriptTween<&OnAxis<&DOAnchorPosAxis, 1, RectTransform>>)
      .Method("DOSizeDelta", kSnappingScriptTween<&DOSizeDelta>)
      .Method("DOShakeAnchorPos", kScriptTween<&ShakeEvenly<&DOShakeAnchorPos, RectTransform, Vector2>>,
              kScriptTween<&Shake<&DOShakeAnchorPos, RectTransform, Vector2>>);
}

}  // namespace

void BindTweens(ScriptModule& globals) {
  ScriptModule engine = globals.Module("Engine");
  ScriptModule tweening = engine.Module("Tweening");
  BindEnums(tweening);
  BindTween(tweening);
  tweening.Module("Tweens")
      .Function("Sequence", Tweens::Sequence)
      .Function("To", &To<float>, &To<Color>, &To<Vector3>, &To<Vector2>)
      .Function("Kill", KillOf)
      .Function("PlayForward", Tweens::PlayForward)
      .Function("PlayBackwards", Tweens::PlayBackwards)
      .Function("KillAll", Tweens::KillAll);

  // The component methods go into the Engine module itself, not into Tweening.
  BindTransformTweens(engine);
  // These reach tweens that have the component as target or as id. The functions that start a
  // tween on a component make it the target, so scripts need not call SetTarget first.
  engine.Class<Component>("Component")
      .Method("DOKill", KillOf)
      .Method("DOPlayForward", Tweens::PlayForward)
      .Method("DOPlayBackwards", Tweens::PlayBackwards);
  engine.Class<Camera>("Camera").Method("DOFieldOfView", kScriptTween<&DOFieldOfView>);
  engine.Class<CanvasGroup>("CanvasGroup")
      .Method("DOFade", kScriptTween<&DOFade>)
      .Method("DoAlpha", kScriptTween<&DoAlpha>);
}

}  // namespace Engine
