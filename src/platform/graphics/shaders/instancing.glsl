// Lets a pass draw many copies at once. Its vertex stage asks ObjectMatrix() in place of _ObjectToWorld.
#include "common.glsl"
#pragma keywords INSTANCING_ON

#ifdef VERTEX
#ifdef INSTANCING_ON
uniform mat4 _InstanceMatrices[MAX_INSTANCES];
uniform vec4 InstancingPerDraw[MAX_INSTANCES];  // each copy's scale and offset in the lightmap
mat4 ObjectMatrix() { return _InstanceMatrices[gl_InstanceID]; }
vec2 LightmapUv() { return ScaleOffset(aUv1.xy, InstancingPerDraw[gl_InstanceID]); }
#else
mat4 ObjectMatrix() { return _ObjectToWorld; }
vec2 LightmapUv() { return aUv1.xy; }
#endif
#endif
