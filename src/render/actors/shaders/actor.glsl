#pragma shader Quorvel/Actor
// The lit surface of characters, with their grey, multiply-colour, dissolve and blink post effects.
#include "surface.glsl"
#pragma property _SpecColor color 0 0 0 1
#pragma property _Shininess float 32
#pragma property _EmissionColor color 0 0 0 1
#include "actor_effects.glsl"
#define ACTOR_POST_EFFECTS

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

#pragma pass DepthOnly
#include "surface_depth.glsl"

#pragma pass DepthOnly_Mid
#include "surface_depth.glsl"

#pragma pass ShadowCaster
#include "surface_shadow.glsl"
