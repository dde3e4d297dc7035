#pragma shader Quorvel/Unlit
#include "surface.glsl"

#pragma pass Forward
#include "surface_unlit.glsl"

#pragma pass Forward_Mid
#include "surface_unlit.glsl"

#pragma pass BaseOnly
#include "surface_unlit.glsl"

#pragma pass DepthOnly
#include "surface_depth.glsl"

#pragma pass DepthOnly_Mid
#include "surface_depth.glsl"

#pragma pass ShadowCaster
#include "surface_shadow.glsl"
