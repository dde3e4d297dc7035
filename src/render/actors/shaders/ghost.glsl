#pragma shader Quorvel/Ghost
// The after-images of a dashing actor: its baked shape, lit and blended over what stands behind it, faded out as a
// whole by _AlphaMultiplier. It writes no depth and casts no shadow, so that the ghosts of one trail overlap softly.
#include "surface.glsl"
#pragma queue Transparent
#pragma property _SpecColor color 0 0 0 1
#pragma property _Shininess float 32
#pragma property _EmissionColor color 0 0 0 1
#pragma property _AlphaMultiplier float 1
uniform float _AlphaMultiplier;
#define ALPHA_MULTIPLIER

#pragma pass Forward
#pragma lod 300
#include "surface_lit.glsl"

#pragma pass Forward_Low
#pragma tag Forward
#define SIMPLE_LIGHTING
#include "surface_lit.glsl"

#pragma pass Forward_Mid
#define SIMPLE_LIGHTING
#include "surface_lit.glsl"

#pragma pass BaseOnly
#define SIMPLE_LIGHTING
#include "surface_lit.glsl"
