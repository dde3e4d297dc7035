#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "platform/animation/animator.h"

namespace Velmora {

/// Stored parameter values that it gives its animator when it starts.
class AnimatorParameterGroup : public Behaviour {
  ENGINE_OBJECT(AnimatorParameterGroup, Behaviour);

 public:
  struct Parameter {
    std::string Name;  ///< For authoring only.
    int32_t ID = 0;
    int32_t ParameterType = 0;  ///< 1 float, 3 integer, 4 bool, 9 trigger; others are passed by.
    bool BooleanValue = false;
    int32_t IntegerValue = 0;
    float FloatValue = 0;

    void Describe(Fields& f);
  };

  Animator* GetAnimator() const { return animator.Get(); }
  void SetParameters();

  Ref<Animator> animator;
  bool activeOnInitialize = true;
  std::vector<Parameter> parameters;

  void Describe(Fields& f) override;

 protected:
  void OnStart() override;
};

/// An animator's parameter values and each layer's current state, kept over a disable. Both kinds of object use it.
struct AnimatorSnapshot {
  struct AnimParam {
    AnimatorControllerParameterType Type;
    int32_t NameHash;
    std::variant<std::monostate, float, int32_t, bool> Data;
  };

  /// Adds to what it holds; nothing without a controller.
  void Save(const Animator& animator);
  /// Sets the values back and plays each state on its layer, and forgets them.
  void Restore(Animator& animator);
  void Clear() { *this = {}; }

  std::vector<AnimParam> parameters;
  std::vector<int32_t> layerState;
};

/// Keeps its animator's parameter values and each layer's state across a disable of its object.
class PreserveAnimatorOnDisable : public Behaviour {
  ENGINE_OBJECT(PreserveAnimatorOnDisable, Behaviour);

 public:
  Ref<Animator> animator;
  AnimatorSnapshot saved;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Velmora
