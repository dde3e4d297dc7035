#pragma shader UI/Font
#include "interface.glsl"

#pragma pass Forward
#ifdef FRAGMENT
void main() { Finish(vec4(1.0, 1.0, 1.0, texture(_MainTex, uv0.xy).a) * vertexColor * _Color); }
#endif
