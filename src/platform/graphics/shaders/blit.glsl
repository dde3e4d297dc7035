#pragma shader Hidden/Blit
#include "fullscreen.glsl"

#pragma pass Blit
#ifdef FRAGMENT
void main() { outColor = texture(_MainTex, uv); }
#endif
