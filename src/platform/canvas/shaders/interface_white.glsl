#pragma shader UI/White
#include "interface.glsl"

#pragma pass Forward
#ifdef FRAGMENT
void main() { Finish(texture(_MainTex, uv0.xy) * vertexColor); }
#endif
