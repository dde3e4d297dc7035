#pragma shader UI/Grey
#include "interface.glsl"

#pragma pass Forward
#ifdef FRAGMENT
void main() {
  vec4 color = texture(_MainTex, uv0.xy) * vertexColor * _Color;
  Finish(vec4(vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), color.a));
}
#endif
