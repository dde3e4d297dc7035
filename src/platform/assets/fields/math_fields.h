/*
 * Declares the overloads that Fields::Field finds by argument-dependent lookup, so they have to
 * stay in the namespace of Fields and of the types they describe.
 */
#pragma once

#include "platform/assets/fields/fields.h"
#include "platform/math/bounds.h"
#include "platform/math/curve.h"
#include "platform/math/gradient.h"

// Lets Fields::Field take the larger maths types.
namespace Engine {

void Describe(Fields& f, Bounds& bounds);
void Describe(Fields& f, Keyframe& key);
void Describe(Fields& f, AnimationCurve& curve);
void Describe(Fields& f, GradientColorKey& key);
void Describe(Fields& f, GradientAlphaKey& key);
void Describe(Fields& f, Gradient& gradient);

}  // namespace Engine
