// A sky is drawn as one quad over the whole view, on the far plane: a cube map times a gradient.
#pragma shader Quorvel/Sky
#pragma queue Background
#pragma property _Tex cube
#pragma property _SkyColor color 1 1 1 1
#pragma property _HorizonColor color 1 1 1 1
#pragma property _GroundColor color 1 1 1 1
#include "common.glsl"

uniform samplerCube _Tex;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
#include "sky_pass.glsl"

#ifdef FRAGMENT
void main() {
  float height = normalize(direction).y;
  vec3 gradient = mix(_HorizonColor, height > 0.0 ? _SkyColor : _GroundColor, sqrt(abs(height))).rgb;
  outColor = vec4(texture(_Tex, direction).rgb * gradient, 1.0);
}
#endif
