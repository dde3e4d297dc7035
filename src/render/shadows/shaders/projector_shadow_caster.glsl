// For the override material of a QZShadowProject: draws a caster's outline, filled.
#pragma shader Quorvel/ProjectorShadowCaster
#include "common.glsl"

#pragma pass Forward
#pragma cull Off
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(aPosition); }
#else
void main() { outColor = vec4(1.0); }
#endif
